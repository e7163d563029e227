/*
 * Writes to a Screen and compares, byte for byte, what ScreenRenderer sends to bring a terminal up
 * to date with it. The renderer remembers what it has drawn, so the first draw sends the whole
 * screen and later ones only the differences, until forget_terminal() makes the next draw a full
 * one again. Most tests therefore draw once before the step they check.
 */
#include "platform/screen_renderer.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using gk::platform::Screen;
using gk::platform::ScreenRenderer;

class Renderer : public ::testing::Test {
protected:
    std::string draw() {
        std::string out;
        renderer.draw(screen, out);
        return out;
    }
    Screen screen;
    ScreenRenderer renderer;
};

TEST_F(Renderer, FirstDrawShowsEveryCellThenNothingUntilAChange) {
    screen.write("\x1b[25;80H\xb0");
    std::string first = draw();
    EXPECT_EQ(first.rfind("\x1b[1;1H\x1b[0;37;40m ", 0), 0u) << first;
    EXPECT_NE(first.find("░"), std::string::npos);
    int rows_placed = 0;
    for (int row = 1; row <= 25; ++row) rows_placed += first.find("\x1b[" + std::to_string(row) + ";1H") != std::string::npos;
    EXPECT_EQ(rows_placed, 25);
    // The exact size rules out repeated colours or positions: 1999 spaces, 3 bytes for the shade,
    // 16 for one colour and one cursor-hide sequence, 9 row positions of 6 bytes and 16 of 7, 2184
    // in all.
    EXPECT_EQ(first.size(), 2000 - 1 + std::string("░").size() + std::string("\x1b[0;37;40m\x1b[?25l").size() +
                                std::string("\x1b[1;1H").size() * 9 + std::string("\x1b[10;1H").size() * 16);
    EXPECT_EQ(draw(), "");
}

struct Change {
    const char* what;
    std::string bytes;
    // The complete output of the second draw. XY written at column 80 needs a new position for Y,
    // so the renderer does not count on the terminal wrapping.
    std::string drawn;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

const Change kChanges[] = {
    {"one cell", "\x1b[3;4HZ", "\x1b[3;4HZ"},
    {"one cell in a new colour", "\x1b[3;4H\x1b[1;33;44mZ", "\x1b[3;4H\x1b[0;1;33;44mZ"},
    {"blinking red on cyan", "\x1b[5;31;46mB", "\x1b[1;1H\x1b[0;5;31;46mB"},
    {"neighbours share one position", "\x1b[5;1HAB", "\x1b[5;1HAB"},
    {"a gap needs a new position", "\x1b[5;1HA\x1b[5;3HC", "\x1b[5;1HA\x1b[5;3HC"},
    {"after the last column", "\x1b[1;80HXY", "\x1b[1;80HX\x1b[2;1HY"},
    {"CP437 as UTF-8", "\x1b[2;2H\xb0\xc9\x01", "\x1b[2;2H░╔☺"},
    {"the same text again is no change", "\x1b[1;1H   ", ""},
    {"a hidden cursor's moves are not drawn", "\x1b[7;7H", ""},
    {"bells", "\a\a", "\a\a"},
};

// Renderer already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RendererChange : public Renderer, public ::testing::WithParamInterface<Change> {};

TEST_P(RendererChange, SecondDrawSendsOnlyTheChange) {
    // Uses up the full first draw, which would otherwise be part of the compared output.
    draw();
    screen.write(GetParam().bytes);
    EXPECT_EQ(draw(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Changes, RendererChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Renderer, CursorIsPlacedAndShownAsTheModelSays) {
    draw();
    screen.move_cursor(10, 20);
    screen.set_cursor_visible(true);
    EXPECT_EQ(draw(), "\x1b[10;20H\x1b[?25h");
    screen.write("A");
    EXPECT_EQ(draw(), "A");  // the terminal's cursor moved on with the text
    // B leaves the terminal's cursor on row 12, so a visible cursor has to be put back at 10;30
    // after the text.
    screen.write("\x1b[12;1HB\x1b[10;30H");
    EXPECT_EQ(draw(), "\x1b[12;1HB\x1b[10;30H");
    screen.set_cursor_visible(false);
    EXPECT_EQ(draw(), "\x1b[?25l");
}

TEST_F(Renderer, ForgottenTerminalIsDrawnAfresh) {
    screen.write("\a");
    draw();
    renderer.forget_terminal();
    std::string again = draw();
    EXPECT_EQ(again.rfind("\x1b[1;1H\x1b[0;37;40m ", 0), 0u);
    EXPECT_EQ(again.find('\a'), std::string::npos);  // a bell rings once
    screen.write("\a");
    EXPECT_EQ(draw(), "\a");
}

}  // namespace
