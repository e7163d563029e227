/*
 * Checks the screen services against the local screen model. Each test resets the kit, draws with
 * ANSI sequences written straight to the model, calls a service and then looks at cells,
 * attributes and the cursor. Characters are read from the model itself, while attributes and the
 * cursor come back through QGETATTR and QGETCURS, so those two are tested along the way.
 */
#include <gtest/gtest.h>

#include "base/state.h"
#include "platform/screen.h"
#include "support/kit_state.h"

namespace {

class ScreenServices : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }

    static void write(const std::string& bytes) { gk::platform::local_screen().write(bytes); }

    static int16_t attribute_at(int16_t row, int16_t col) {
        // -1 is no attribute, so a call that sets nothing shows up.
        int16_t attr = -1;
        QGETATTR(row, col, attr);
        return attr;
    }

    static char char_at(int row, int col) { return static_cast<char>(gk::platform::local_screen().cell(row, col).ch); }

    static std::pair<int16_t, int16_t> cursor() {
        int16_t row = 0, col = 0, page = -1;
        QGETCURS(row, col, page);
        EXPECT_EQ(page, 0);
        return {row, col};
    }

    // Every row of the screen full of its own letter (row 1 "A"...), bright yellow on blue.
    static void fill_screen() {
        // Bright yellow (14) on blue (1) is 1 * 16 + 14 = 0x1E, the attribute expected later
        // wherever a cell must be untouched.
        write("\x1b[1;33;44m");
        for (int row = 1; row <= 25; ++row) {
            // Row 25 stops at column 79, so no text wraps past the bottom of the screen.
            write("\x1b[" + std::to_string(row) + ";1H" + std::string(row == 25 ? 79 : 80, static_cast<char>('A' + row - 1)));
        }
    }
};

TEST_F(ScreenServices, CursorPositionCountsFromOne) {
    write("\x1b[12;34H");
    EXPECT_EQ(cursor(), std::make_pair(int16_t{12}, int16_t{34}));
    write("\x1b[H");
    EXPECT_EQ(cursor(), std::make_pair(int16_t{1}, int16_t{1}));
}

TEST_F(ScreenServices, ClearingTheTextWindowKeepsTheStatusLines) {
    fill_screen();
    int16_t top = 1, left = 1, bottom = 23, right = 80, attr = 7, lines = 0;
    // A count of 0 lines clears the whole window. The cursor, last at the bottom, ends at the
    // window's top left.
    QSCROLL(top, left, bottom, right, attr, lines);
    for (int16_t row = 1; row <= 23; ++row) {
        for (int16_t col = 1; col <= 80; ++col) {
            ASSERT_EQ(char_at(row, col), ' ') << row << "," << col;
            ASSERT_EQ(attribute_at(row, col), 7) << row << "," << col;
        }
    }
    EXPECT_EQ(char_at(24, 1), 'X');
    EXPECT_EQ(attribute_at(25, 79), 0x1E);
    EXPECT_EQ(cursor(), std::make_pair(int16_t{1}, int16_t{1}));
}

TEST_F(ScreenServices, ScrollingAWindowFillsWithTheAttributeReadBackCellByCell) {
    fill_screen();
    int16_t white = 7, red = 4, status = 0;
    // White (7) on red (4) gives 4 * 16 + 7 = 0x47, which is then passed on as the fill.
    QATTR(white, red, status);
    int16_t top = 2, left = 5, bottom = 4, right = 20, lines = 1;
    // One line up moves row 3's "C" to row 2 and blanks row 4, only between columns 5 and 20.
    QSCROLL(top, left, bottom, right, status, lines);
    EXPECT_EQ(char_at(2, 5), 'C');
    EXPECT_EQ(char_at(3, 20), 'D');
    EXPECT_EQ(char_at(4, 5), ' ');
    EXPECT_EQ(attribute_at(4, 5), 0x47);
    EXPECT_EQ(attribute_at(4, 20), 0x47);
    EXPECT_EQ(attribute_at(4, 21), 0x1E);
    EXPECT_EQ(char_at(4, 4), 'D');
    EXPECT_EQ(char_at(1, 5), 'A');
    EXPECT_EQ(char_at(5, 5), 'E');
    EXPECT_EQ(cursor(), std::make_pair(int16_t{2}, int16_t{5}));
}

TEST_F(ScreenServices, ReadingAnAttributeLeavesTheCursorAlone) {
    // Black on white is 7 * 16 + 0 = 112. The cursor is parked away from both cells read, so a
    // read that moved it would show.
    write("\x1b[0;30;47m\x1b[25;79HS\x1b[0m\x1b[10;10H");
    EXPECT_EQ(attribute_at(25, 79), 112);
    EXPECT_EQ(attribute_at(25, 80), 7);
    EXPECT_EQ(cursor(), std::make_pair(int16_t{10}, int16_t{10}));
}

TEST_F(ScreenServices, DisplayIsAnEightyColumnColourScreen) {
    int16_t columns = 0, adapter = -1;
    QCRTMODE(columns, adapter);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(adapter, 1);
    columns = 0x0300;  // the high byte is the caller's
    QCRTMODE(columns, adapter);
    // Only the low byte is replaced: 80 is 0x50, and the 3 above it stays.
    EXPECT_EQ(columns, 0x0350);
}

}  // namespace
