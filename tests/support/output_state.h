// The output elements as start-up leaves them for a caller with an ANSI
// terminal on the line of port 1 and the local screen on: the constant texts,
// bright yellow on black, a colour local display, the text window above the
// status lines, and a clock that stays inside one minute. Tests change what
// their case needs afterwards.
#pragma once

#include <cstdint>

namespace test {

void set_output_state();

// COM.PORT and the UART addresses of port 1 or 2, as start-up sets them.
void use_port(int16_t port);

}  // namespace test
