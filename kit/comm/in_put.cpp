// IN.PUT and the routines that choose its mode. Every pass of the wait sends
// what the door has gathered, runs the time check, takes one key from the
// SysOp's type-ahead or keyboard, or one byte from the caller, and handles
// it. When a pass finds nothing, the door sleeps until a key or a byte
// arrives, the line changes, or the clock reaches the next minute, when the
// time check has work again.
//
// GET.INKEY and GET.KEYLOOP are one pass each, so a door loops on them. From
// the second pass in a row that finds nothing and has nothing to send, the
// pass first sleeps the same way, a little longer each time up to 60 ms: an
// idle loop wakes under 20 times a second and still has a key at once,
// while a loop that draws between passes, or FLUSH.BUFFER's passes up to the
// first that finds nothing, never sleep.
#include <algorithm>

#include "comm/input_path.h"
#include "base/arithmetic.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/wait.h"

namespace gk::input {
namespace {

constexpr char kCr = '\r';

// An extended key (character 0 and a scan code) that the SysOp console left
// in the type-ahead is handed on whole, never as two separate characters.
void take_type_ahead() {
    std::string& ahead = VAR.TYPE_AHEAD_S;
    std::size_t length = ahead[0] == '\0' && ahead.size() > 1 ? 2 : 1;
    VAR.KEY_S = ahead.substr(0, length);
    ahead.erase(0, length);
}

// Sends what was gathered; a stall there is retried like every output stall.
// True when there was something for the caller.
bool send_gathered() {
    bool sent = false;
    at_site(60230, [&] { sent = platform::send_gathered(); });
    return sent;
}

void one_poll() {
    send_gathered();
    key_taken() = false;
    CHK_TIME();
    if (!VAR.TYPE_AHEAD_S.empty()) {
        take_type_ahead();
        key_taken() = true;
    } else {
        VAR.KEY_S = platform::poll_local_key();
        if (!VAR.KEY_S.empty()) {
            key_taken() = true;
            KEY_FUNCT();
        }
    }
    CHECK_KEY();
}

// A lost line or a hang-up signal is looked at before every sleep, so it
// ends the door at once.
void check_line() {
    if ((USR.LOCAL_MODE == 0 && USR.CARRIER_LOST == 0) || platform::hangup_signalled()) CHECK_CARRIER();
}

// Sleeps when the last pass found nothing to do.
void rest() {
    if (key_taken()) return;
    check_line();
    double into_minute = remainder_of(USR.NOW_SECS, 60.0);
    send_gathered();
    platform::wait_for_event(60.0 - into_minute + 0.01);
}

constexpr double kLongestPollSleep = 0.06;

void single_poll() {
    int& empty = empty_polls();
    if (send_gathered()) empty = 0;
    if (empty >= 2) {
        check_line();
        platform::wait_for_event(std::min(kLongestPollSleep, 0.001 * (1 << std::min(empty - 2, 6))));
    }
    one_poll();
    empty = key_taken() ? 0 : empty + 1;
}

bool line_done() { return VAR.KEY_S == std::string(1, kCr); }

void wait_for_input() {
    switch (VAR.INPUT_MODE) {
        case 4:
        case 5:
            single_poll();
            return;
        case 2:
        case 3:
            for (one_poll(); !line_done() && USR.IN_TEXT_S.empty(); one_poll()) rest();
            return;
        default:
            for (one_poll(); !line_done(); one_poll()) rest();
            return;
    }
}

void begin_input() {
    int16_t& mode = VAR.INPUT_MODE;
    if (mode == 0) mode = 1;
    if (mode < 4) USR.IN_TEXT_S.clear();
    VAR.KEY_S.clear();
    note_activity();
    if (mode < 4) OUT_NCR();
    if (USR.LOCAL_SCREEN == 1 && mode != 4 && mode != 5) VAR.CURSOR_ON = 1;
    RESTORECURSOR();
    USR.FORE_COLOR = 6;
    USR.BACK_COLOR = 0;
    USR.BRIGHT = 1;
    USR.BLINK = 0;
    SET_COLORS();
}

void apply_case() {
    if (USR.INPUT_CASE == -1) LCONV(USR.IN_TEXT_S);
    else if (USR.INPUT_CASE == 1) UCONV(USR.IN_TEXT_S);
}

void end_input() {
    VAR.CURSOR_ON = 0;
    RESTORECURSOR();
    if (VAR.INPUT_MODE < 4) {
        apply_case();
        if (VAR.INPUT_MODE == 1) OUT_PUT();
        USR.INPUT_CASE = 1;
        USR.INPUT_LIMIT = 0;
    }
    PRINT_MSG();
    VAR.INPUT_MODE = 0;
}

void input_in_mode(int16_t mode) {
    VAR.INPUT_MODE = mode;
    IN_PUT();
}

}  // namespace
}  // namespace gk::input

#define GK_PUBLIC extern "C" __attribute__((visibility("default")))

GK_PUBLIC void IN_PUT() {
    using namespace gk;
    at_site(60230, input::begin_input);
    at_site(60245, input::wait_for_input);
    at_site(60230, input::end_input);
}

GK_PUBLIC void IN_PUT_NCR() { gk::input::input_in_mode(-1); }
GK_PUBLIC void GET_KEY() { gk::input::input_in_mode(2); }
GK_PUBLIC void GET_KEYECHO() { gk::input::input_in_mode(3); }

GK_PUBLIC void GET_KEYLOOP() {
    gk::input::input_in_mode(4);
    gk::USR.KEY_HIT_S = gk::VAR.KEY_S;
}

GK_PUBLIC void GET_INKEY() {
    gk::input::input_in_mode(5);
    gk::USR.KEY_HIT_S = gk::VAR.KEY_S;
}
