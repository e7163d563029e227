#include "logo.h"

#include <gatkit37/gatkit37.h>

#include <string>

#include "cp437_text.h"
#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int16_t kTop = 5, kBottom = 19, kLeft = 7, kRight = 74;

void one_character(int16_t row, int16_t col, const char* utf8) {
    place(row, col);
    piece(cp437(utf8), kBlue);
}

// The frame needs the cursor placed for every character, which a caller
// without ANSI cannot have: such a caller gets the screen without it.
void draw_frame() {
    for (int16_t row = kBottom - 1; row > kTop; --row) one_character(row, kLeft, "║");
    one_character(kTop, kLeft, "╔");
    for (int16_t col = kLeft + 1; col < kRight; ++col) one_character(kTop, col, "═");
    one_character(kTop, kRight, "╗");
    for (int16_t row = kTop + 1; row < kBottom; ++row) one_character(row, kRight, "║");
    one_character(kBottom, kRight, "╝");
    for (int16_t col = kRight - 1; col > kLeft; --col) one_character(kBottom, col, "═");
    one_character(kBottom, kLeft, "╚");
}

}  // namespace

void logo() {
    constexpr const char* kLines[] = {
        "═══╗  ╦  ╦     ╔═══  ╦   ╦  ╔═══╗",
        " ╔═╝  ║  ║     ║     ╠═══╣  ║   ║",
        "╚═══  ╩  ╚═══  ╚═══  ╩   ╩  ╚═══╝",
    };
    constexpr Colour kColours[] = {kBlue, kMagenta, kCyan};
    for (int i = 0; i < 3; ++i) centred_line(static_cast<int16_t>(2 + i), cp437(kLines[i]), kColours[i]);
}

void frame_animation() {
    if (!plain_caller()) draw_frame();
    place(21, 1);
    line("", kDefault);
}

}  // namespace zilcho
