// Code page 437, the character set of every text the kit handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gk {

// The glyph a screen shows for a CP437 byte, as UTF-8.
std::string_view cp437_glyph(uint8_t byte);

// A CP437 text from UTF-8 source text, so that box drawing and accented
// letters stay readable in the code: cp437("░▒▓ Café"). Characters that code
// page 437 lacks become "?".
std::string cp437(std::string_view utf8);

// The length of the run of bytes 32 and up (no control byte) at the start
// of `bytes`, looked at eight at a time: the output path measures every text
// it sends this way.
std::size_t printable_run(std::string_view bytes);

// A CP437 text shown as UTF-8 (control bytes as their glyphs).
std::string utf8_from_cp437(std::string_view text);

}  // namespace gk
