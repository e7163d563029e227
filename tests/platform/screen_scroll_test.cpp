// Scrolling the local screen marks for the renderer exactly the cells whose
// content changed.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

using gk::platform::Screen;

TEST(ScreenScroll, OnlyCellsThatChangedAreDirty) {
    Screen screen;
    screen.write("\x1b[1;1Habcd\x1b[2;1Habxd\x1b[3;1Hz");
    screen.mark_drawn();
    screen.scroll_up(1, 2, 3, 79, 0x07, 1);
    // Row 1 takes row 2's "bxd" over "bcd"; row 2 takes row 3's blanks.
    EXPECT_EQ(screen.cell(1, 3).ch, 'x');
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= Screen::kCols; ++col) {
            bool changed = (row == 1 && col == 3) || (row == 2 && col >= 2 && col <= 4);
            EXPECT_EQ(screen.dirty(row, col), changed) << row << "," << col;
        }
    }
}

}  // namespace
