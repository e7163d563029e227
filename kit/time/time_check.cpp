// CHK.TIME: once per clock minute, the inactivity bells and end, and the
// warnings as the caller's time runs out. Each warning is given once; a
// caller whose time drops past several bands at once gets only the latest.
#include <string>

#include "base/state.h"
#include "time/elapsed.h"

namespace {

// "CAUTION: Auto-Disconnect in (5) minutes!", and "(1) minute! " for one.
std::string caution(char digit) {
    std::string text = "CAUTION: Auto-Disconnect in ( ) minutes!";
    text[29] = digit;
    if (digit == '1') text.replace(38, 2, "! ");
    return text;
}

bool idle_bell_due(double idle, int16_t bells_given) {
    return (idle >= 120 && idle <= 179 && bells_given == 0) || (idle >= 180 && idle <= 239 && bells_given == 1) ||
           (idle >= 240 && bells_given == 2);
}

void ring_idle_bell() {
    gk::VAR.LAST_FORE_COLOR = -1;
    gk::USR.BELL = 1;
    gk::USR.OUT_TEXT_S.clear();
    OUT_NCR();
    ++gk::VAR.IDLE_WARNINGS;
}

void end_for_inactivity() {
    auto& usr = gk::USR;
    usr.OUT_TEXT_S.clear();
    int16_t lines = 2;
    OUT_PUTS(lines);
    usr.FORE_COLOR = 1;
    usr.BELL = 1;
    usr.OUT_TEXT_S = "Keyboard Time Expired!";
    OUT_PUT();
    lines = 1;
    OUT_PUTS(lines);
    gk::VAR.ABNORMAL_END = 1;
    EXITG();
}

void queue_warning(int16_t level, const std::string& text) {
    auto& var = gk::VAR;
    if (var.WARN_LEVEL >= level) return;
    var.PENDING_MSG_S = text;
    var.WARN_LEVEL = level;
    var.MSG_PENDING = 1;
    if (level == 5) var.ABNORMAL_END = 1;
}

// Only the band the time left falls in is looked at.
void queue_time_warning() {
    const double left = gk::VAR.REMAINING_SECS = gk::remaining_seconds();
    if (left < 61)
        queue_warning(5, "Time Limit Exceeded.");
    else if (left < 121)
        queue_warning(4, caution('1'));
    else if (left < 181)
        queue_warning(3, caution('2'));
    else if (left < 361)
        queue_warning(2, caution('5'));
}

// The one-minute caution and the end are shown at once; the others wait for
// the input path to show them between lines.
void show_urgent_warning() {
    auto& var = gk::VAR;
    if (var.MSG_PENDING != 1) return;
    if (var.WARN_LEVEL == 4) {
        PRINT_MSG();
    } else if (var.WARN_LEVEL == 5) {
        PRINT_MSG();
        EXITG();
    }
}

}  // namespace

extern "C" void CHK_TIME() {
    auto& var = gk::VAR;
    TIME_R();
    if (var.MINUTE_TICK != 1) return;
    var.MINUTE_TICK = 0;
    const double idle = gk::seconds_between(var.LAST_KEY_SECS, gk::USR.NOW_SECS);
    if (idle_bell_due(idle, var.IDLE_WARNINGS)) ring_idle_bell();
    if (idle > 300) {
        end_for_inactivity();
        return;
    }
    queue_time_warning();
    show_urgent_warning();
}
