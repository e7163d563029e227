// What the SysOp's local screen shows for the output path, cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "base/state.h"
#include "platform/screen.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"
#include "support/terminal_screen.h"

namespace {

// Drives the door's output calls through global state and reads the local screen back cell by
// cell. A test sets elements such as FORE_COLOR or SCRN_ROW in usr, leaves text in OUT_TEXT_S or
// SCRN_TEXT_S and calls a writer, which takes its input from there and not from arguments. The
// fixture gives each test a cleared screen and a recording line as the caller. Because usr and var
// are shared globals, they are reset before and after each test.
auto& usr = gk::USR;
auto& var = gk::VAR;
using gk::platform::local_screen;

// PC attribute bytes: the low half is the text colour, with 8 added for bright, and the high half
// is the background. The numbering differs from FORE_COLOR's: cyan is 6 there but 3 here, so 0x0B
// when bright.
constexpr uint8_t kBrightYellow = 0x0E, kBrightCyan = 0x0B, kBrightWhite = 0x0F, kBrightRed = 0x0C,
                  kWhiteOnBlack = 0x07, kBlackOnWhite = 0x70;

std::string row_text(int row) {
    std::string text;
    for (int col = 1; col <= gk::platform::Screen::kCols; ++col) text += static_cast<char>(local_screen().cell(row, col).ch);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void put(const std::string& text) {
    usr.OUT_TEXT_S = text;
    OUT_PUT();
}

class LocalScreen : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        line = &test::use_recording_line();
        local_screen().reset();
        // This also sends clear codes to the recording line, so a test that needs an exact record
        // has to empty it first.
        CLR_SCRN();
    }
    void TearDown() override { test::reset_kit_state(); }

    // Both status rows, drawn the way the status lines are.
    void draw_status_rows() {
        for (int16_t row : {24, 25}) {
            local_screen().move_cursor(row, 1);
            var.STATUS_TEXT_S = row == 24 ? "STATUS ONE" : "STATUS TWO";
            OUT_NCR_2425();
        }
    }
    test::RecordingLine* line = nullptr;
};

TEST_F(LocalScreen, ColoursBecomeAttributes) {
    usr.FORE_COLOR = 6;
    put("Hi");
    put("Yo");
    // Bright 7 is 0x0F and BACK_COLOR 4 is blue, which is 1 in the high half: 0x1F on row 3.
    usr.FORE_COLOR = 7;
    usr.BACK_COLOR = 4;
    put("Bl");
    EXPECT_EQ(row_text(1), "Hi");
    EXPECT_EQ(local_screen().cell(1, 1).attr, kBrightCyan);
    EXPECT_EQ(local_screen().cell(2, 2).attr, kBrightYellow);
    EXPECT_EQ(local_screen().cell(3, 1).attr, 0x1F);
}

TEST_F(LocalScreen, TextScrollsInsideRowsOneToTwentyThree) {
    draw_status_rows();
    for (int i = 1; i <= 30; ++i) put("line " + std::to_string(i));
    EXPECT_EQ(row_text(1), "line 9");
    EXPECT_EQ(row_text(22), "line 30");
    EXPECT_EQ(row_text(23), "");
    EXPECT_EQ(row_text(24), "STATUS ONE");
    EXPECT_EQ(row_text(25), "STATUS TWO");
    EXPECT_EQ(local_screen().cell(24, 1).attr, kBlackOnWhite);
    EXPECT_EQ(local_screen().cursor_row(), 23);
    EXPECT_EQ(local_screen().cursor_col(), 1);
}

TEST_F(LocalScreen, StatusRowsAreWrittenWithoutLocalScreen) {
    usr.LOCAL_SCREEN = 0;
    put("not shown");
    draw_status_rows();
    EXPECT_EQ(row_text(1), "");
    EXPECT_EQ(row_text(24), "STATUS ONE");
    EXPECT_EQ(local_screen().cursor_row(), 1) << "the cursor goes back where it was";
}

TEST_F(LocalScreen, ClearScreenKeepsStatusRows) {
    draw_status_rows();
    put("text");
    // A coloured line gives the attribute check below its point: clearing must reset the colour of
    // the cells, not just their characters.
    usr.FORE_COLOR = 1;
    put("more");
    CLR_SCRN();
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(row_text(row), "") << row;
    EXPECT_EQ(local_screen().cell(2, 1).attr, kWhiteOnBlack);
    EXPECT_EQ(row_text(24), "STATUS ONE");
    EXPECT_EQ(local_screen().cursor_row(), 1);
    EXPECT_EQ(local_screen().cursor_col(), 1);
}

TEST_F(LocalScreen, PositionTabAndCentring) {
    usr.SCRN_ROW = 5;
    usr.SCRN_COL = 10;
    put("X");
    usr.OUT_TEXT_S = "ab";
    OUT_NCR();
    // "ab" leaves the cursor in column 3, so 7 blanks bring T to column 10. "Hi" then gets (80 -
    // 2) / 2 = 39 blanks and starts in column 40.
    usr.TAB_COL = 10;
    put("T");
    usr.CENTER_TEXT = 1;
    put("Hi");
    EXPECT_EQ(local_screen().cell(5, 10).ch, 'X');
    EXPECT_EQ(row_text(6), "ab       T");
    EXPECT_EQ(local_screen().cell(7, 40).ch, 'H');
}

TEST_F(LocalScreen, BellRingsLocallyOnlyInLocalMode) {
    int before = local_screen().bells();
    usr.BELL = 1;
    put("caller's bell");
    EXPECT_EQ(local_screen().bells(), before);
    EXPECT_NE(line->sent().find('\a'), std::string::npos);
    usr.LOCAL_MODE = 1;
    usr.BELL = 1;
    put("local bell");
    EXPECT_EQ(local_screen().bells(), before + 1);
    EXPECT_EQ(row_text(2), "local bell");
}

TEST_F(LocalScreen, ColorChkClasses) {
    usr.FORE_COLOR = 6;
    usr.OUT_TEXT_S = "[1]  Top Scores";
    COLOR_CHK();
    put("");
    EXPECT_EQ(row_text(1), "[1]  Top Scores");
    const uint8_t expected[] = {kBrightWhite, kBrightRed, kBrightWhite, kBrightCyan, kBrightCyan, kBrightCyan};
    for (int col = 1; col <= 6; ++col) EXPECT_EQ(local_screen().cell(1, col).attr, expected[col - 1]) << col;
}

TEST_F(LocalScreen, LocalHalvesCalledDirectlyPrepareTheirOwnText) {
    // Drops the codes sent during SetUp, or the empty check at the end would fail.
    line->take_sent();
    usr.FORE_COLOR = 2;
    usr.SCRN_ROW = 3;
    usr.SCRN_COL = 5;
    var.SCRN_TEXT_S = "SysOp only";
    OUT_NCR_SCRN();
    // The first text ends in column 14. The 39 blanks for "Hi" follow it, so H lands in column 54
    // and not 40.
    usr.CENTER_TEXT = 1;
    var.SCRN_TEXT_S = "Hi";
    OUT_PUT_SCRN();
    // Centring counts from the start of the line, wherever the cursor is.
    EXPECT_EQ(row_text(3), "    SysOp only" + std::string(39, ' ') + "Hi");
    EXPECT_EQ(local_screen().cell(3, 5).attr, 0x0A);
    EXPECT_EQ(local_screen().cursor_row(), 4);
    EXPECT_EQ(usr.SCRN_ROW, -3);
    EXPECT_EQ(line->take_sent(), "") << "nothing goes to the caller";
}

TEST_F(LocalScreen, FullClearBlanksStatusRowsToo) {
    draw_status_rows();
    put("text");
    usr.LOCAL_SCREEN = 0;
    CLR_FULLSCRN();
    EXPECT_EQ(row_text(24), "STATUS ONE") << "nothing happens without the local screen";
    usr.LOCAL_SCREEN = 1;
    var.UTILITY_MODE = -1;  // no status lines drawn again over the cleared rows
    CLR_FULLSCRN();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), "") << row;
    EXPECT_EQ(local_screen().cell(25, 80).attr, kWhiteOnBlack);
    EXPECT_EQ(var.WINDOW_BOTTOM, 23);
}

TEST_F(LocalScreen, PositionIsRecordedAsTheCursor) {
    usr.SCRN_ROW = 7;
    usr.SCRN_COL = 3;
    put("abc");
    EXPECT_EQ(var.CURSOR_ROW, 8) << "recorded again after the line";
    EXPECT_EQ(var.CURSOR_COL, 1);
    // Moves only the screen's cursor, not the recorded one, so RESTORECURSOR has something to
    // undo.
    local_screen().move_cursor(24, 5);
    RESTORECURSOR();
    EXPECT_EQ(local_screen().cursor_row(), 8);
    EXPECT_EQ(local_screen().cursor_col(), 1);
}

// A page of lines as long as the screen is wide, and shorter ones: the
// SysOp's screen shows the rows the caller's terminal shows, cell by cell,
// and the cursor where the caller's is.
TEST_F(LocalScreen, ShowsTheRowsTheCallersTerminalShows) {
    test::TerminalScreen caller(test::TerminalScreen::Encoding::cp437);
    const std::vector<std::string> lines = {std::string(80, 'a'), std::string(79, 'b'), "", std::string(80, 'c'),
                                            std::string(80, 'd'), "short", std::string(80, 'e')};
    for (int i = 0; i < 21; ++i) put(lines[static_cast<std::size_t>(i) % lines.size()]);
    put("");
    usr.OUT_TEXT_S = std::string(80, 'p');
    OUT_NCR();
    caller.feed(line->sent());
    for (int row = 1; row <= 23; ++row) {
        std::string local = row_text(row);
        EXPECT_EQ(local, caller.row(row)) << "row " << row << "\n" << caller.dump();
    }
    EXPECT_EQ(local_screen().cursor_row(), caller.cursor_row());
    EXPECT_EQ(local_screen().cursor_col(), caller.cursor_col());
}

}  // namespace
