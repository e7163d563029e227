// Code page 437, the character set of every text the kit handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
// it sends this way. A byte below 32 has its top three bits clear: a word of
// eight bytes holds one when its top bits, taken alone, hold a zero byte.
inline std::size_t printable_run(std::string_view bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080, kTop = 0xE0E0E0E0E0E0E0E0;
    std::size_t n = 0;
    for (; n + 8 <= bytes.size(); n += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + n, 8);
        uint64_t top = word & kTop;
        if (((top - kOnes) & ~top & kHigh) != 0) break;
    }
    while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) >= 32) ++n;
    return n;
}

// A CP437 text shown as UTF-8 (control bytes as their glyphs).
std::string utf8_from_cp437(std::string_view text);

}  // namespace gk
