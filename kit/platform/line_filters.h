// Lines that change the bytes on their way to and from another line: telnet
// on a socket, UTF-8 for a caller whose terminal wants it.
#pragma once

#include <memory>

#include "platform/line.h"

namespace gk::platform {

// Telnet over the line (a socket): 255 doubled on the way out; negotiation
// taken out of the input, CR NUL and CR LF one CR, the window size kept.
std::unique_ptr<Line> telnet_line(std::unique_ptr<Line> line);

// UTF-8 over the line: every CP437 byte from 128 up goes out as the UTF-8 of
// its glyph (bytes below 128, and so every escape sequence, go out as they
// are); the caller's UTF-8 comes in as CP437. A character code page 437 has
// no glyph for (or a broken sequence) comes in as "?", so that the caller's
// key still counts and the caller sees that it was not understood.
std::unique_ptr<Line> utf8_line(std::unique_ptr<Line> line);

}  // namespace gk::platform
