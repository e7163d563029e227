// DELAY.TIME: a pause of at least that many seconds that keeps the SysOp's
// keys alive. Between keyboard checks the door sleeps in the operating
// system until a local key arrives or the pause is over, so a pause costs
// next to no processor time, even while bytes the caller typed wait unread
// on the line. Keys the SysOp console leaves are kept for the input path in
// TYPE.AHEAD$.
#include "core/state.h"
#include "platform/console.h"
#include "platform/wait.h"
#include "time/elapsed.h"

namespace {

void take_local_key() {
    std::string key = gk::platform::poll_local_key();
    if (key.empty()) return;
    gk::VAR.KEY_S = key;
    KEY_FUNCT();
    gk::VAR.TYPE_AHEAD_S += gk::VAR.KEY_S;
}

}  // namespace

extern "C" void DELAY_TIME(double& seconds) {
    GETTIME();
    const double start = gk::USR.NOW_SECS;
    for (;;) {
        take_local_key();
        GETTIME();
        const double elapsed = gk::seconds_between(start, gk::USR.NOW_SECS);
        if (elapsed >= seconds) return;
        gk::platform::wait_for_local_key(seconds - elapsed);
    }
}
