// The one way the kit waits. Gathered output is flushed first; then the door
// sleeps in the operating system until a local key or a byte from the caller
// arrives, the caller's line changes, a hang-up or terminate signal arrives,
// or `seconds` have passed.
#pragma once

namespace gk::platform {

void wait_for_event(double seconds);

// True once SIGHUP or SIGTERM arrived: the kit treats it as carrier loss.
bool hangup_signalled();

}  // namespace gk::platform
