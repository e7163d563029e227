// Fuzzes the local screen's ANSI interpreter with bytes no door should write:
// the input goes to the 80 x 25 screen model in pieces, so that sequences
// also arrive split. The first byte of each piece gives its length.
//
// A crash, a hang or a sanitizer report is a fault, and so is a cursor
// outside the screen after any piece.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using gk::platform::Screen;
    static Screen& screen = *new Screen;
    screen.reset();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t length = std::min<std::size_t>(static_cast<uint8_t>(rest[0]) % 64 + 1, rest.size() - 1);
        screen.write(rest.substr(1, length));
        rest.remove_prefix(1 + length);
        if (screen.cursor_row() < 1 || screen.cursor_row() > Screen::kRows || screen.cursor_col() < 1 ||
            screen.cursor_col() > Screen::kCols)
            __builtin_trap();
    }
    return 0;
}
