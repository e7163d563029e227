/*
 * Turns UTF-8 text into single code page 437 bytes, decoding one character at a time and looking
 * it up in a table; broken UTF-8 or a character not in the table throws.
 */
#include "cp437_text.h"

#include <cstdint>
#include <stdexcept>

namespace zilcho {
namespace {

struct Glyph {
    char32_t code;
    uint8_t byte;
};

constexpr Glyph kGlyphs[] = {
    {U'░', 0xB0}, {U'▒', 0xB1}, {U'▓', 0xB2}, {U'│', 0xB3}, {U'╣', 0xB9}, {U'║', 0xBA}, {U'╗', 0xBB},
    {U'╝', 0xBC}, {U'╚', 0xC8}, {U'╔', 0xC9}, {U'╩', 0xCA}, {U'╦', 0xCB}, {U'╠', 0xCC}, {U'═', 0xCD},
    {U'╧', 0xCF}, {U'╤', 0xD1}, {U'█', 0xDB}, {U'▄', 0xDC}, {U'▌', 0xDD}, {U'▐', 0xDE}, {U'▀', 0xDF},
    {U'«', 0xAE}, {U'»', 0xAF},
};

// One UTF-8 character from the front of `text`.
char32_t take_character(std::string_view& text) {
    // Goes through uint8_t because a plain char may be signed and would turn bytes from 0x80 up
    // into huge values.
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(text[i])); };
    char32_t first = byte(0);
    std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // Checked before the later bytes are read, so a cut-off character never reads past the end.
    if (length > text.size()) throw std::invalid_argument("broken UTF-8 in a game text");
    // Keeps the code bits of the first byte: for '░' (E2 96 91) the mask is 0x0F, leaving 2, and
    // the loop adds six bits a byte to reach 0x2591.
    char32_t code = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (byte(i) & 0x3F);
    text.remove_prefix(length);
    return code;
}

}  // namespace

std::string cp437(std::string_view utf8) {
    std::string bytes;
    while (!utf8.empty()) {
        char32_t code = take_character(utf8);
        if (code < 0x80) {
            bytes += static_cast<char>(code);
            continue;
        }
        bool found = false;
        for (const Glyph& glyph : kGlyphs)
            if (glyph.code == code) {
                bytes += static_cast<char>(glyph.byte);
                found = true;
            }
        if (!found) throw std::invalid_argument("a character the game does not draw with");
    }
    return bytes;
}

}  // namespace zilcho
