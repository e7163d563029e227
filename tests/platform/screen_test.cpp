/*
 * Feeds byte strings of text, control bytes and ANSI sequences to a screen model and checks the
 * cells, cursor, bell count and dirty flags that result. A table drives the bulk of it: each case
 * gets a new Screen, its pieces are written in order and the listed cells are compared. Separate
 * tests split one long string at every position, move windows directly with scroll_up, and follow
 * the dirty flags from mark_drawn through later writes and a reset. Rows and columns count from 1,
 * on a screen of 25 by 80.
 */
#include "platform/screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using gk::platform::Screen;

// Cells from (row, col) on, holding `text`, all in `attr`.
struct Cells {
    // The text runs along one row from here. It must end by column 80, because the test only adds
    // to the column and does not wrap.
    int row, col;
    std::string text;
    // PC attribute byte: foreground in the low four bits (8 is bright), background in the next
    // three, blink in the top bit. Bright blinking white on blue is 0x80 + 0x10 + 0x0F = 0x9F.
    int attr;
};

struct ScreenCase {
    const char* what;
    // Splitting one sequence over several strings tests that the parser keeps its state between
    // writes.
    std::vector<std::string> writes;  // each written separately
    int row, col;                     // cursor afterwards
    // Only these cells are checked. Blanks at the end of a text prove that nothing was written
    // past it.
    std::vector<Cells> cells;
    int bells = 0;
};

// Fills a row exactly, leaving the cursor at column 80 with the wrap still pending. Must stay
// above kCases, whose initializers read it.
const std::string kFull(80, 'x');

// ANSI and PC number the colours differently: red is 1 in ANSI but 4 on the PC, cyan 6 but 3, so
// "31;46" gives 0x34. Reverse swaps the two halves, so green on red, 0x42, becomes 0x24. Wrapping
// waits for the next printed character: after 80 characters the cursor is still at 1,80, and CR LF
// then moves down one row, not two. Literals such as "\x1b" "7" are split because a hex escape
// would swallow the digit that follows.
const ScreenCase kCases[] = {
    {"plain text", {"Hi"}, 1, 3, {{1, 1, "Hi ", 0x07}}},
    {"cursor position H", {"\x1b[5;10HX"}, 5, 11, {{5, 10, "X", 0x07}}},
    {"cursor position f", {"\x1b[3;4fY"}, 3, 5, {{3, 4, "Y", 0x07}}},
    {"position defaults to home", {"\x1b[5;10H\x1b[H"}, 1, 1, {}},
    {"row alone", {"\x1b[7H"}, 7, 1, {}},
    {"position kept on the screen", {"\x1b[99;200H"}, 25, 80, {}},
    {"huge numbers are capped", {"\x1b[99999999999999999999;5HZ"}, 25, 6, {{25, 5, "Z", 0x07}}},
    {"bright yellow on black", {"\x1b[0;1;33;40mA"}, 1, 2, {{1, 1, "A", 0x0E}}},
    {"status colours black on white", {"\x1b[0;30;47mS"}, 1, 2, {{1, 1, "S", 0x70}}},
    {"bright blinking white on blue", {"\x1b[1;5;37;44mB"}, 1, 2, {{1, 1, "B", 0x9F}}},
    {"red on cyan in PC order", {"\x1b[31;46mR"}, 1, 2, {{1, 1, "R", 0x34}}},
    {"each ANSI colour", {"\x1b[30m0\x1b[31m1\x1b[32m2\x1b[33m3\x1b[34m4\x1b[35m5\x1b[36m6\x1b[37m7"}, 1, 9,
     {{1, 1, "0", 0}, {1, 2, "1", 4}, {1, 3, "2", 2}, {1, 4, "3", 6},
      {1, 5, "4", 1}, {1, 6, "5", 5}, {1, 7, "6", 3}, {1, 8, "7", 7}}},
    {"reverse", {"\x1b[7mV\x1b[0;7;32;41mW"}, 1, 3, {{1, 1, "V", 0x70}, {1, 2, "W", 0x24}}},
    {"empty SGR resets", {"\x1b[1;33;44m\x1b[mZ"}, 1, 2, {{1, 1, "Z", 0x07}}},
    {"CR LF", {"ab\r\ncd"}, 2, 3, {{1, 1, "ab", 0x07}, {2, 1, "cd", 0x07}}},
    {"LF keeps the column", {"ab\ncd"}, 2, 5, {{2, 3, "cd", 0x07}}},
    {"backspace moves back without erasing", {"abc\b\bX"}, 1, 3, {{1, 1, "aXc", 0x07}}},
    {"backspace stops at column 1", {"\b\bX"}, 1, 2, {{1, 1, "X", 0x07}}},
    {"bell is counted, not shown", {"a\ab\a"}, 1, 3, {{1, 1, "ab ", 0x07}}, 2},
    {"tab to the next stop", {"a\tb"}, 1, 10, {{1, 1, "a       b", 0x07}}},
    {"tab stops at column 80", {"\x1b[1;78H\tX"}, 1, 80, {{1, 80, "X", 0x07}}},
    {"text wraps after column 80", {kFull + "y"}, 2, 2, {{1, 80, "x", 0x07}, {2, 1, "y", 0x07}}},
    {"the cursor stays at column 80 after it", {kFull}, 1, 80, {{1, 80, "x", 0x07}, {2, 1, " ", 0x07}}},
    {"a full line and its line end take one row", {kFull + "\r\ny"}, 2, 2,
     {{1, 79, "xx", 0x07}, {2, 1, "y ", 0x07}, {3, 1, " ", 0x07}}},
    {"a full line written in two pieces", {std::string(79, 'x'), "x", "\r\n", "y"}, 2, 2,
     {{2, 1, "y ", 0x07}, {3, 1, " ", 0x07}}},
    {"a move after column 80 cancels the wrap", {kFull + "\x1b[5;5HQ"}, 5, 6, {{5, 5, "Q", 0x07}, {2, 1, " ", 0x07}}},
    {"backspace after column 80 cancels the wrap", {kFull + "\bQ"}, 1, 80, {{1, 79, "Qx", 0x07}, {2, 1, " ", 0x07}}},
    {"a bell after column 80 keeps the wrap", {kFull + "\aQ"}, 2, 2, {{2, 1, "Q", 0x07}}, 1},
    {"line feed on row 25 scrolls the screen", {"top\x1b[24;1H\x1b[44mA\r\nB\r\n"}, 25, 1,
     {{1, 1, "   ", 0x07}, {23, 1, "A", 0x17}, {24, 1, "B", 0x17}, {25, 1, " ", 0x17}}},
    {"wrap on row 25 scrolls", {"\x1b[25;1H" + kFull + "z"}, 25, 2, {{24, 1, "xx", 0x07}, {25, 1, "z ", 0x07}}},
    {"clear screen in the current colour, cursor home", {"abc\x1b[5;5H\x1b[44m\x1b[2J"}, 1, 1,
     {{1, 1, "   ", 0x17}, {25, 80, " ", 0x17}}},
    {"form feed clears like ESC[2J", {"abc\x1b[9;9H\f"}, 1, 1, {{1, 1, "   ", 0x07}}},
    {"erase to end of line", {"abcdef\r\nxyz\x1b[1;3H\x1b[K"}, 1, 3, {{1, 1, "ab    ", 0x07}, {2, 1, "xyz", 0x07}}},
    {"erase below", {"abc\r\ndef\x1b[1;2H\x1b[J"}, 1, 2, {{1, 1, "a  ", 0x07}, {2, 1, "   ", 0x07}}},
    {"cursor up and forward", {"\x1b[10;10H\x1b[2A\x1b[3C"}, 8, 13, {}},
    {"cursor down and back", {"\x1b[10;10H\x1b[B\x1b[4D"}, 11, 6, {}},
    {"cursor moves stop at the edges", {"\x1b[3;3H\x1b[99A\x1b[99D"}, 1, 1, {}},
    {"save and restore", {"\x1b[5;5H\x1b[s\x1b[10;10H\x1b[uX"}, 5, 6, {{5, 5, "X", 0x07}}},
    {"save and restore, DEC form", {"\x1b[6;6H\x1b" "7\x1b[10;10H\x1b" "8X"}, 6, 7, {{6, 6, "X", 0x07}}},
    {"PC symbols of control bytes are shown", {"\x18\x19\x01\x7f"}, 1, 5, {{1, 1, "\x18\x19\x01\x7f", 0x07}}},
    {"CP437 graphics are shown", {"\xb0\xdb"}, 1, 3, {{1, 1, "\xb0\xdb", 0x07}}},
    {"unknown sequences are swallowed", {"A\x1b[?25lB\x1b[=7hC\x1b[6nD\x1b(BE\x1b" "cF\x1b[1 qG"}, 1, 8,
     {{1, 1, "ABCDEFG ", 0x07}}},
    {"parameters past sixteen are dropped",
     {"\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mX"}, 1, 2, {{1, 1, "X", 0x07}}},
    {"a broken sequence is dropped, its breaker kept", {"ab\x1b[3\ncd"}, 2, 5, {{1, 1, "ab", 0x07}, {2, 3, "cd", 0x07}}},
    {"a CP437 byte breaks a sequence and is shown", {"\x1b[3\xb0"}, 1, 2, {{1, 1, "\xb0", 0x07}}},
    {"escape escape", {"\x1b\x1b[2;2HQ"}, 2, 3, {{2, 2, "Q", 0x07}}},
    {"sequence split over writes", {"\x1b", "[", "5;1", "0H", "X"}, 5, 11, {{5, 10, "X", 0x07}}},
    {"colour split over writes", {"\x1b[1;3", "6mC"}, 1, 2, {{1, 1, "C", 0x0B}}},
    {"an unfinished sequence at the end shows nothing", {"ok\x1b[12;"}, 1, 3, {{1, 1, "ok ", 0x07}}},
};

// googletest finds this by argument lookup, so it must stay in the namespace of ScreenCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class ScreenModel : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenModel, BytesInCellsAndCursorOut) {
    const ScreenCase& c = GetParam();
    Screen screen;
    // All pieces go to the same Screen, so an escape sequence begun in one is finished by the
    // next.
    for (const std::string& piece : c.writes) screen.write(piece);
    EXPECT_EQ(screen.cursor_row(), c.row);
    EXPECT_EQ(screen.cursor_col(), c.col);
    EXPECT_EQ(screen.bells(), c.bells);
    for (const Cells& expected : c.cells) {
        for (std::size_t i = 0; i < expected.text.size(); ++i) {
            int col = expected.col + static_cast<int>(i);
            const auto& cell = screen.cell(expected.row, col);
            // The cast matters where char is signed: byte 0xB0 would otherwise be compared as a
            // negative number and never match.
            EXPECT_EQ(cell.ch, static_cast<uint8_t>(expected.text[i])) << "row " << expected.row << " col " << col;
            EXPECT_EQ(cell.attr, expected.attr) << "row " << expected.row << " col " << col;
        }
    }
}

// Cases are named by index because `what` holds spaces and punctuation, which googletest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(Sequences, ScreenModel, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Long runs of text (the way a listing comes: colour code, a line of text,
// CR LF), with PC symbols of control bytes and CP437 bytes inside the runs,
// a wrap past column 80 and a number past the cap: the same cells and
// cursor however the bytes are split over two writes.
TEST(ScreenRuns, SameCellsHoweverTheBytesAreSplit) {
    // The first 16 characters put byte 0x01 in column 17. The tab goes from column 41 to 49, TAB
    // ends at 51, and of the 50 "=" signs 29 fill row 1 while 21 wrap to row 2. The unknown number
    // 123456 must not disturb the red on blue (0x14) around it. The last move then overwrites part
    // of row 2 from column 3.
    const std::string bytes = "\x1b[0;1;33;40m0123456789abcdef\x01ghijklmnop\x7fqrst\xb0\xb1uvwxyz\tTAB" +
                              std::string(50, '=') + "\x1b[0;31;123456;44mred on blue\r\n" +
                              "\x1b[2;3Hhere\x18" + std::string(20, '-');
    Screen whole;
    whole.write(bytes);
    // These fixed checks come first because the loop below only compares one Screen with another,
    // and would pass if both were wrong in the same way.
    EXPECT_EQ(whole.cell(1, 17).ch, 0x01);
    EXPECT_EQ(whole.cell(1, 17).attr, 0x0E);
    EXPECT_EQ(whole.cell(2, 3).ch, 'h');
    EXPECT_EQ(whole.cell(2, 3).attr, 0x14);
    EXPECT_EQ(whole.cell(2, 7).ch, 0x18);
    // Both ends are included, so an empty first write and an empty second write are tried too.
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
        Screen split;
        split.write(std::string_view(bytes).substr(0, at));
        split.write(std::string_view(bytes).substr(at));
        // ASSERT ends the test at the first difference; with EXPECT one bad split could report up
        // to 2000 cells.
        ASSERT_EQ(split.cursor_row(), whole.cursor_row()) << "split at " << at;
        ASSERT_EQ(split.cursor_col(), whole.cursor_col()) << "split at " << at;
        for (int row = 1; row <= Screen::kRows; ++row)
            for (int col = 1; col <= Screen::kCols; ++col)
                ASSERT_EQ(split.cell(row, col), whole.cell(row, col)) << "split at " << at << ", row " << row << " col " << col;
    }
}

// Rows 1 to 5 hold "row1".."row5" in columns 1-4 and "|" in column 10.
class ScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (int row = 1; row <= 5; ++row) screen.write("\x1b[" + std::to_string(row) + ";1Hrow" + std::to_string(row) +
                                                       "\x1b[" + std::to_string(row) + ";10H|");
    }
    // Reads characters only, so a blanked cell comes back as a space whatever its attribute.
    std::string text(int row, int col, int length) const {
        std::string s;
        for (int i = 0; i < length; ++i) s += static_cast<char>(screen.cell(row, col + i).ch);
        return s;
    }
    Screen screen;
};

TEST_F(ScreenWindow, ScrollsOnlyInsideTheWindowAndFillsWithTheAttribute) {
    screen.move_cursor(7, 7);
    // The arguments are top, left, bottom, right, fill attribute and lines. Rows 3 and 4 move to 2
    // and 3, and row 4 is blanked in 0x1E. Column 5, just right of the window, keeps 0x07.
    screen.scroll_up(2, 1, 4, 4, 0x1E, 1);
    EXPECT_EQ(text(1, 1, 4), "row1");
    EXPECT_EQ(text(2, 1, 4), "row3");
    EXPECT_EQ(text(3, 1, 4), "row4");
    EXPECT_EQ(text(4, 1, 4), "    ");
    EXPECT_EQ(screen.cell(4, 1).attr, 0x1E);
    EXPECT_EQ(screen.cell(4, 5).attr, 0x07);
    EXPECT_EQ(text(5, 1, 4), "row5");
    EXPECT_EQ(text(2, 10, 1), "|");
    // Scrolling a window leaves the cursor where it was.
    EXPECT_EQ(screen.cursor_row(), 7);
    EXPECT_EQ(screen.cursor_col(), 7);
}

TEST_F(ScreenWindow, ZeroLinesOrMoreThanTheWindowBlanksIt) {
    // Zero lines means the whole window, here rows 1 and 2.
    screen.scroll_up(1, 1, 2, 80, 0x70, 0);
    // Nine lines in a window of two rows blanks both and must not reach row 3 above it.
    screen.scroll_up(4, 1, 5, 80, 0x17, 9);
    EXPECT_EQ(text(1, 1, 4), "    ");
    EXPECT_EQ(screen.cell(2, 80).attr, 0x70);
    EXPECT_EQ(text(3, 1, 4), "row3");
    EXPECT_EQ(text(5, 10, 1), " ");
    EXPECT_EQ(screen.cell(5, 10).attr, 0x17);
}

TEST_F(ScreenWindow, WindowOffTheScreenIsClippedAndAnUpsideDownOneIgnored) {
    // Clipped to rows 1 to 2 and columns 1 to 80, so row 1 takes row 2 and the fill reaches column
    // 80.
    screen.scroll_up(0, 0, 2, 200, 0x70, 1);
    EXPECT_EQ(text(1, 1, 4), "row2");
    EXPECT_EQ(screen.cell(2, 80).attr, 0x70);
    // Top 5 lies below bottom 3, so nothing moves and row 3 keeps its text.
    screen.scroll_up(5, 1, 3, 80, 0x70, 1);
    EXPECT_EQ(text(3, 1, 4), "row3");
}

TEST(ScreenChanges, OnlyCellsThatChangedAreDirty) {
    Screen screen;
    screen.write("abc");
    // Sets the baseline: without it the cells of "abc" would still count as changed.
    screen.mark_drawn();
    screen.write("\x1b[1;1Ha\x1b[3;4HZ");  // "a" is already there
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= Screen::kCols; ++col) {
            EXPECT_EQ(screen.dirty(row, col), row == 3 && col == 4) << row << "," << col;
        }
    }
    // A reset marks cells for drawing even where their content stays the same, as in the blank
    // cell at 25,80.
    screen.reset();
    EXPECT_TRUE(screen.dirty(1, 1) && screen.dirty(25, 80));
    EXPECT_EQ(screen.cell(1, 1).ch, ' ');
    // A position off the screen reads as a default Cell.
    EXPECT_EQ(screen.cell(0, 81), gk::platform::Cell{});
}

}  // namespace
