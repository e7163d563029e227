// DELAY.TIME: a pause of at least that many seconds that keeps the SysOp's
// keys alive. Between keyboard checks the door sleeps in the operating
// system until a local key arrives or the pause is over, so a pause costs
// next to no processor time, even while bytes the caller typed wait unread
// on the line. Keys the SysOp console leaves are kept for the input path in
// TYPE.AHEAD$. A hang-up or terminate signal, or the caller's line hanging
// up, is carrier loss: the pause hands it to the carrier check at once
// instead of sleeping on. Output gathered before the pause is sent first; a
// caller who stalls meanwhile is an output stall like any other.
#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/line.h"
#include "platform/wait.h"
#include "time/elapsed.h"

namespace {

constexpr double kClockStep = 0.01;

void take_local_key() {
    std::string key = gk::platform::poll_local_key();
    if (key.empty()) return;
    gk::VAR.KEY_S = key;
    KEY_FUNCT();
    gk::VAR.TYPE_AHEAD_S += gk::VAR.KEY_S;
}

// The carrier check itself pauses (a modem needs a second to notice DTR), so
// a pause inside it must not start another check.
bool g_checking_carrier = false;

// The pause of a hang-up the door asked for expects the line to drop.
bool line_hung_up() {
    gk::platform::Line* line = gk::platform::caller_line();
    return gk::USR.LOCAL_MODE == 0 && gk::USR.HANGUP_REQUEST != 1 && line != nullptr && !line->carrier();
}

void check_hangup() {
    if (g_checking_carrier || gk::USR.CARRIER_LOST != 0) return;
    if (!gk::platform::hangup_signalled() && !line_hung_up()) return;
    g_checking_carrier = true;
    CHECK_CARRIER();
    g_checking_carrier = false;
}

}  // namespace

extern "C" void DELAY_TIME(double& seconds) {
    GETTIME();
    const double start = gk::USR.NOW_SECS;
    for (;;) {
        check_hangup();
        take_local_key();
        gk::at_site(60499, [] { gk::platform::send_gathered(); });
        GETTIME();
        const double elapsed = gk::seconds_between(start, gk::USR.NOW_SECS);
        if (elapsed >= seconds) return;
        // The time of day is kept in single precision, so a pause that has
        // run its length may still read a little short: each sleep lasts at
        // least one step of the clock, so that the next reading can tell.
        gk::platform::wait_for_local_key(std::max(seconds - elapsed, kClockStep));
    }
}
