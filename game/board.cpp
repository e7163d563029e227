/*
 * Draws the title and frame and works out where each guess is typed. The pictures are built as
 * UTF-8 and go through cp437 just before output. prompt_position relies on the frame's ten inner
 * rows, so the two must change together.
 */
#include "board.h"

#include <gatkit37/gatkit37.h>

#include <string>

#include "cp437_text.h"
#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int16_t kTitleRow = 2;

struct Shade {
    int16_t col;
    const char* text;
    Colour fore;
    Colour back;
};

// The strips meet edge to edge, columns 1 to 20 on the left and 56 to 75 on the right, and leave
// the middle to the title's words.
constexpr Shade kShades[] = {
    {1, " ░▒▓█", kYellow, kRed},   {71, "█▓▒░ ", kYellow, kRed},  {6, "▓▒░ ", kYellow, kGreen},
    {67, " ░▒▓", kYellow, kGreen}, {10, "░▒▓█", kCyan, kGreen},   {63, "█▓▒░", kCyan, kGreen},
    {14, "▓▒░", kCyan, kBlue},     {60, "░▒▓", kCyan, kBlue},     {17, "▓▒░ ", kBlue, kMagenta},
    {56, " ░▒▓", kBlue, kMagenta},
};

std::string times(const char* utf8, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += utf8;
    return all;
}

constexpr const char* kTitle = "                             Z I L C H O   v2.0                            ";

void title_bar() {
    place(kTitleRow, 1);
    piece(kTitle, kWhite, kBlue);
    // Laid over the title's blank ends, so this must follow the title itself.
    for (const Shade& shade : kShades) {
        place(kTitleRow, shade.col);
        piece(cp437(shade.text), shade.fore, shade.back);
    }
    OUT_PUT();
}

}  // namespace

// A caller without ANSI gets the title as a line of its own and no frame:
// the guesses follow as lines, one a guess with its clues.
void draw_board() {
    if (plain_caller()) {
        line(kTitle, kDefault);
        return;
    }
    title_bar();
    line(cp437(" ╔" + times("═", 35) + "╤" + times("═", 35) + "╗"), kBlue);
    for (int i = 0; i < 10; ++i) line(cp437(" ║" + times(" ", 35) + "│" + times(" ", 35) + "║"), kBlue);
    line(cp437(" ╚" + times("═", 35) + "╧" + times("═", 35) + "╝"), kBlue);
}

// Guesses 1 to 10 take rows 4 to 13 on the left, the tenth one column further left; 11 to 20 take
// the same rows again from column 40 (11 - 7 = 4).
Position prompt_position(int guess_number) {
    if (guess_number <= 9) return {static_cast<int16_t>(guess_number + 3), 5};
    if (guess_number == 10) return {13, 4};
    return {static_cast<int16_t>(guess_number - 7), 40};
}

}  // namespace zilcho
