// TIME.R and UPDATE.TIME: once per clock minute, the time the door has run
// and the time the caller has left, and the clock on the status lines.
// TIME.R runs after every line of output, so until the minute changes it
// costs one clock reading and one comparison.
#include <cmath>

#include "base/state.h"
#include "base/numtext.h"
#include "time/elapsed.h"

namespace {

void count_time() {
    auto& var = gk::VAR;
    auto& usr = gk::USR;
    var.ELAPSED_SECS = gk::seconds_between(var.START_SECS, usr.NOW_SECS);
    if (var.CHAT_ACTIVE == -1) var.CHAT_SECS = gk::seconds_between(var.CHAT_START_SECS, usr.NOW_SECS);
    var.REMAINING_SECS = gk::remaining_seconds();
    double hours = std::floor(var.REMAINING_SECS / 3600);
    double minutes = std::floor((var.REMAINING_SECS - 3600 * hours) / 60);
    // At most a day: from 24 hours on, 1440 minutes (not 1440 and the odd
    // minutes of the 25th hour).
    if (hours >= 24) {
        hours = 24;
        minutes = 0;
    }
    usr.REMAINING_MINS = gk::to_integer(60 * hours + minutes);
}

// The status fields are drawn in their own colour: give the local screen its
// text colour back with the colour code alone, through the status-line writer.
void restore_local_colour() {
    auto& var = gk::VAR;
    auto& usr = gk::USR;
    usr.FORE_COLOR = var.SAVED_FORE;
    usr.BACK_COLOR = var.SAVED_BACK;
    var.LAST_FORE_COLOR = -1;
    var.SCRN_TEXT_S.clear();
    SET_COLORS();
    const std::string status_codes = var.STATUS_CODES_S;
    var.STATUS_CODES_S = var.LOCAL_CODES_S;
    var.STATUS_TEXT_S.clear();
    OUT_NCR_2425();
    var.STATUS_CODES_S = status_codes;
}

}  // namespace

extern "C" void TIME_R() {
    auto& var = gk::VAR;
    auto& usr = gk::USR;
    CVTTIME();
    if (usr.CLOCK_S == var.LAST_MINUTE_S || var.TIME_HOLD == -1) return;
    var.LAST_MINUTE_S = usr.CLOCK_S;
    var.SAVED_FORE = usr.FORE_COLOR;
    var.SAVED_BACK = usr.BACK_COLOR;
    var.MINUTE_TICK = 1;
    GETCURSOR();
    count_time();
    if (usr.LOCAL_SCREEN == 1) DISPLAY_TIME_MEMORY();
    restore_local_colour();
}

// After the SysOp changed the caller's time: count again now, let the
// warnings come again, and redraw the caller's status page.
extern "C" void UPDATE_TIME() {
    auto& var = gk::VAR;
    var.LAST_MINUTE_S.clear();
    var.WARN_LEVEL = 1;
    TIME_R();
    var.STATUS_MODE = 2;
    DISPLAY_2425();
}
