// The output elements as start-up leaves them for a caller with an ANSI
// terminal on the line and the local screen on: the constant texts, bright
// yellow on black, a colour local display, the text window above the status
// lines, and a clock that stays inside one minute. Tests change what their
// case needs afterwards.
#pragma once

namespace test {

void set_output_state();

}  // namespace test
