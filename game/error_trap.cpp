/*
 * Decides what happens after a numbered runtime error. The code at risk first sets ERR_CONTEXT to
 * the error it expects, and recovery_of compares the two. A match within its retry limit returns
 * resume or retry to the caller of error_trap. Everything else is reported on the screen, recorded
 * in the kit's ERR fields and ends the door.
 */
#include "error_trap.h"

#include <gatkit37/gatkit37.h>

#include <optional>
#include <string>

#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int16_t kNetworkRetries = 50;
constexpr int16_t kLineRetries = 10;

std::string message_of(int16_t number) {
    switch (number) {
        case 53: return "File not found.";
        case 54: return "Bad file mode or file not open.";
        case 57: return "Comm Port I/O Error.";
        case 61: return "Disk is full!";
        case 62: return "Input past end of file.";
        case 63: return "Bad record number.";
        case 64: return "Bad file name specified.";
        case 70: return "Permission denied.";
        case 75: return "Path/File access error.";
        case 76: return "Path not found.";
        default: return "Unknown error.";
    }
}

// The failures the game lives with, and how.
std::optional<Recovery> recovery_of(int16_t number) {
    auto& usr = GATEKIT_USR;
    if (number == 53 && usr.ERR_CONTEXT == 53) {
        OUT_PUT();
        usr.ERR_CONTEXT = 1;
        return Recovery::resume;
    }
    // Setting the context to 1 uses up the permission: another error 57 is fatal unless the
    // context is set to 57 again.
    if (number == 57 && usr.ERR_CONTEXT == 57 && usr.ERR_RETRIES < kLineRetries) {
        ++usr.ERR_RETRIES;
        usr.ERR_CONTEXT = 1;
        return Recovery::resume;
    }
    // Context 70 covers error 63 as well. The context stays at 70, so the same step can fail again
    // and still be retried, up to 50 times with a delay of 3 each; the next failure is reported as
    // fatal.
    if ((number == 63 || number == 70) && usr.ERR_CONTEXT == 70 && usr.ERR_RETRIES < kNetworkRetries) {
        // Only the first failure shows the notice, which needs ERR_RETRIES set to 0 before the
        // step starts, as monthly_reset does.
        if (usr.ERR_RETRIES == 0) line("The score table is busy on another node.  One moment, please...", kDefault);
        ++usr.ERR_RETRIES;
        double seconds = 3;
        DELAY_TIME(seconds);
        return Recovery::retry;
    }
    return std::nullopt;
}

// A report line: to both screens once the caller's port is open, else to
// the local screen only.
void report_line(const std::string& text) {
    auto& usr = GATEKIT_USR;
    if (usr.PORT_OPEN == -1) {
        usr.OUT_TEXT_S = text;
        OUT_PUT();
    } else {
        GATEKIT_VAR.SCRN_TEXT_S = text;
        OUT_PUT_SCRN();
    }
    usr.OUT_TEXT_S.clear();
}

}  // namespace

Recovery error_trap(int16_t number, int32_t line) {
    if (std::optional<Recovery> recovery = recovery_of(number)) return *recovery;
    auto& usr = GATEKIT_USR;
    report_line(message_of(number));
    report_line("Please notify SysOp: Program failure in Main Module of " + usr.PROG_NAME_S + ".");
    report_line("Error #" + number_text(number) + " in line" + number_text(line) + ".");
    // Set before EXITG, since nothing after that call runs.
    usr.ERR_CONTEXT = number;
    usr.ERR_RETRIES = -1;
    usr.ERR_LINE = static_cast<int16_t>(line);
    EXITG();
    std::terminate();  // EXITG does not return
}

}  // namespace zilcho
