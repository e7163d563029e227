// Puts the kit back as a program finds it at start: every element 0 or
// empty, a blank local screen, the real clock, no caller's line, pauses
// really slept. The end of the door throws test::DoorEnded (support/door_end.h)
// instead of ending the test program.
#pragma once

namespace test {

void reset_kit_state();

}  // namespace test
