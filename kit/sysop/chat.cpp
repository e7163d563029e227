// F10: the SysOp chats with the caller until the SysOp presses Esc. Both
// sides' keys go to both screens (the chat echo of the input path); the
// chat's length is given back to the caller as time.
#include <string>

#include "base/arithmetic.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/wait.h"
#include "sysop/console_keys.h"
#include "sysop/console_text.h"

namespace gk::sysop {
namespace {

void begin_chat() {
    VAR.STATUS_PAGE = 0;
    VAR.CHAT_ACTIVE = -1;
    say_line(kWhite, "");
    CVTTIME();
    VAR.CHAT_START_SECS = USR.NOW_SECS;
    USR.BELL = 1;
    say_line(kWhite, "SysOp CHAT active at " + USR.CLOCK_S + ".");
    say_line(kWhite, "");
    say(kYellow, "> Hello, this is " + USR.SYSOP_FIRST_S + ".  ");
    VAR.CURSOR_ON = 1;
    RESTORECURSOR();
}

// The next local key, from the type-ahead first (an extended key whole).
// False when there is none.
bool take_local_key() {
    std::string& ahead = VAR.TYPE_AHEAD_S;
    if (!ahead.empty()) {
        const std::size_t length = ahead[0] == '\0' && ahead.size() > 1 ? 2 : 1;
        VAR.KEY_S = ahead.substr(0, length);
        ahead.erase(0, length);
    } else {
        VAR.KEY_S = platform::poll_local_key();
    }
    return !VAR.KEY_S.empty();
}

// Nothing came from the SysOp: sleep until a key or a byte from the caller
// arrives, the line changes, or the next minute, when the time check has
// work. A lost line is looked at before every sleep.
void rest() {
    if ((USR.LOCAL_MODE == 0 && USR.CARRIER_LOST == 0) || platform::hangup_signalled()) CHECK_CARRIER();
    platform::wait_for_event(60.0 - remainder_of(USR.NOW_SECS, 60.0) + 0.01);
}

// One pass; false once the SysOp pressed Esc.
bool chat_pass() {
    CHK_TIME();
    const bool local = take_local_key();
    if (local && VAR.KEY_S == USR.ESC_S) return false;
    if (local) KEY_FUNCT();
    CHECK_KEY();
    if (!local) rest();
    return true;
}

void end_chat() {
    say_line(kWhite, "");
    CVTTIME();
    say_line(kWhite, "SysOp CHAT ended at " + USR.CLOCK_S + ".");
    say_line(kWhite, "");
    say_door_resumed();
}

}  // namespace

void chat() {
    const int16_t input_mode = VAR.INPUT_MODE;
    VAR.INPUT_MODE = 0;
    at_site(60191, begin_chat);
    at_site(60192, [] {
        while (chat_pass()) {
        }
    });
    at_site(60193, end_chat);
    double pause = 1;
    DELAY_TIME(pause);
    at_site(60194, [&] {
        USR.IN_TEXT_S.clear();
        VAR.CHAT_ACTIVE = 0;
        VAR.LAST_MINUTE_S.clear();
        VAR.KEY_S.clear();
        VAR.INPUT_MODE = input_mode;
        GETCURSOR();
        RESTORECURSOR();
        VAR.CHAT_TOTAL_SECS += VAR.CHAT_SECS;
        VAR.CHAT_SECS = 0;
    });
}

}  // namespace gk::sysop
