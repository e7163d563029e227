// Puts the kit back as a program finds it at start: every element 0 or
// empty, a blank local screen, the real clock, no caller's line.
#pragma once

namespace test {

void reset_kit_state();

}  // namespace test
