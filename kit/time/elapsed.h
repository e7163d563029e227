// Durations between times of day (seconds after midnight), and the caller's
// time left.
#pragma once

#include "base/state.h"

namespace gk {

// From `from` to the later time `to`; a `to` below `from` means midnight
// passed in between (once at most).
inline double seconds_between(double from, double to) { return to < from ? 86400 - from + to : to - from; }

// Chat time, running and finished, does not count against the caller.
inline double remaining_seconds() {
    return USR.SECS_LEFT - VAR.ELAPSED_SECS + VAR.CHAT_SECS + VAR.CHAT_TOTAL_SECS;
}

}  // namespace gk
