// F5: the SysOp who pressed it leaves for the command interpreter and comes
// back; the caller is told both. Too little free memory, or no shell to be
// had for that SysOp, is only shown on the status lines.
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "sysop/console_keys.h"
#include "sysop/console_text.h"
#include "sysop/status_field.h"

namespace gk::sysop {
namespace {

constexpr double kShellMemory = 30000;

void say_leaving() {
    blank_local_screen();
    VAR.REMOTE_CODES_S.clear();
    say_line(kWhite, "");
    say(kWhite, USR.SYSOP_FIRST_S);
    say(kYellow, " has exited to DOS . . ");
    say_line(kCyan, "Please wait . .");
    local_line("(GateKit Shell)", true);
    local_line("");
    local_line("Enter EXIT to return to the " + USR.PROG_NAME_S + " door.");
    for (int i = 0; i < 4; ++i) local_line("");
}

void say_back() {
    CLR_FULLSCRN();
    say(kWhite, USR.SYSOP_FIRST_S);
    say_line(kYellow, " has returned from DOS");
    say_line(kWhite, "");
    say_door_resumed();
}

}  // namespace

void dos_shell() {
    VAR.FREE_MEMORY = platform::free_memory();
    if (VAR.FREE_MEMORY < kShellMemory) {
        VAR.STATUS_MODE = 6;
        DISPLAY_2425();
        return;
    }
    std::string refusal;
    at_site(60391, [&] { refusal = platform::open_shell(); });
    if (!refusal.empty()) {
        status_notice("No shell: " + refusal);
        return;
    }
    at_site(60390, say_leaving);
    at_site(60391, platform::run_shell);
    at_site(60392, say_back);
}

}  // namespace gk::sysop
