// The status lines on the local screen model: each page's fields, cell by
// cell and in their colours.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "support/kit_state.h"
#include "support/output_state.h"

namespace {

using gk::USR;
using gk::VAR;

// Screen attributes hold the background in the high four bits and the letter colour in the low
// four: 4E is background 4, red, with 14, yellow. F0 is 70 with the top bit set, which makes the
// cell blink.
constexpr uint8_t kBlackOnWhite = 0x70, kYellowOnRed = 0x4E, kBlinkingBlackOnWhite = 0xF0;

// Cells from..to of a row, as text.
std::string cells(int row, int from, int to) {
    std::string text;
    for (int col = from; col <= to; ++col) text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
    return text;
}

uint8_t attr(int row, int col) { return gk::platform::local_screen().cell(row, col).attr; }

std::string padded(std::string text, std::size_t width) {
    // A longer text is cut here as well as a shorter one filled, so the result has exactly the
    // asked width.
    text.resize(width, ' ');
    return text;
}

class StatusLines : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        // The clock reads minute each time it is asked, so a test moves time on by changing minute
        // and then calling TIME_R.
        gk::platform::set_clock([this] { return gk::platform::LocalTime{2026, 12, 22, 14, minute, 0, 0}; });
        gk::platform::set_free_memory_report([] { return 655360.0; });
        // This is the time the clock gives at first, which makes minute = 6 a change of minute for
        // TIME_R.
        VAR.LAST_MINUTE_S = "14:05";
        // These sequences give the same colours as the attributes above: 33;41 with bold is yellow
        // on red, 4E, and 5;30;47 is blinking black on white, F0.
        VAR.STATUS_ALERT_CODES_S = "\x1b[0;1;33;41m";
        VAR.STATUS_BLINK_CODES_S = "\x1b[0;5;30;47m";
        VAR.STATUS_MODE = 2;
        VAR.GRAPHICS_LETTER_S = "G";
        VAR.SYSOP_NEXT_S = " ";
        VAR.ELAPSED_SECS = 125;
        USR.REMAINING_MINS = 27;
        USR.NODE_S = "3";
        USR.CALLER_BAUD_S = "38400";
        USR.USER_NAME_S = "JOHN DOE";
        USR.CITY_S = "Springfield";
        USR.PROG_NAME_S = "Test Door";
        USR.PROG_VERSION_S = "v1.0";
        USR.LAST_DATE_ON_S = "12-01-26";
        USR.CONFERENCE_S = "1";
        USR.SECURITY = 100;
        USR.TIMES_ON = 1234;
        USR.UPLOADS = 5;
        USR.DOWNLOADS = 7;
        USR.TIME_ON_S = "14:00";
    }
    void TearDown() override { test::reset_kit_state(); }

    int minute = 5;
};

TEST_F(StatusLines, DefaultPageShowsTheCallerTheDoorAndTheClock) {
    DISPLAY_2425();
    // The caller's part ends in column 18 and leaves 46 columns up to 64. The door's 14 characters
    // take the middle of them, with 16 blanks on both sides, and so start in column 35.
    EXPECT_EQ(cells(24, 1, 64), padded("3 (38400) JOHN DOE", 34) + padded("Test Door v1.0", 30));
    EXPECT_EQ(cells(25, 1, 64), padded("G (12-01-26)  Sec(1)=100  Times On=1,234  Up:Dn=5:7 ", 64));
    // The 125 elapsed seconds show as 2 whole minutes ending in column 72. Column 73 is kept for
    // the sysop-next letter, blank here, and TIME_ON_S starts in 74.
    EXPECT_EQ(cells(24, 65, 79), "640K   2 14:00 ");
    EXPECT_EQ(cells(25, 69, 79), "  27 14:05 ");
    EXPECT_EQ(cells(25, 68, 68), "K") << "free text space in K";
    for (int col : {1, 3, 64, 69, 79}) EXPECT_EQ(attr(24, col), kBlackOnWhite) << col;
    for (int col : {65, 68}) {
        EXPECT_EQ(attr(24, col), kYellowOnRed) << col;
        EXPECT_EQ(attr(25, col), kYellowOnRed) << col;
    }
    // Page numbers are not mode numbers: mode 2 gives page 1 and mode 1 gives page 2, while modes
    // 3 and 4 give their own number.
    EXPECT_EQ(VAR.STATUS_PAGE, 1);
    EXPECT_EQ(VAR.CONSOLE_BUSY, 0);
}

// Free memory in the unit that keeps the figure within the field's four
// columns, whatever the machine has.
TEST_F(StatusLines, FreeMemoryFitsItsFourColumns) {
    struct Case { double bytes; const char* shown; };
    const double k = 1024, m = k * k, g = m * k;
    // Kilobytes are cut and larger units rounded. 999K and 1023 bytes stays 999K; 1000K would need
    // four digits, so it becomes 0.98M and shows as 1M. 999.6M would round to 1000 and therefore
    // moves on to 1G, while 999.4M still fits.
    for (const Case& c : {Case{29999, " 29K"}, Case{999 * k + 1023, "999K"}, Case{1000 * k, "  1M"},
                          Case{512 * m, "512M"}, Case{999.4 * m, "999M"}, Case{999.6 * m, "  1G"},
                          Case{21 * g, " 21G"}, Case{2048 * g, "  2T"}}) {
        gk::platform::set_free_memory_report([&] { return c.bytes; });
        DISPLAY_TIME_MEMORY();
        EXPECT_EQ(cells(24, 65, 68), c.shown) << c.bytes;
        EXPECT_EQ(attr(24, 65), kYellowOnRed) << c.bytes;
        EXPECT_EQ(VAR.FREE_MEMORY, c.bytes);
    }
}

TEST_F(StatusLines, NodeOfANetworkAndASysOpNextRequestStandOut) {
    USR.MULTI_NODE = 1;
    VAR.SYSOP_NEXT_S = "N";
    DISPLAY_2425();
    EXPECT_EQ(attr(24, 1), kYellowOnRed);
    EXPECT_EQ(cells(24, 73, 73), "N");
    EXPECT_EQ(attr(24, 73), kBlinkingBlackOnWhite);
}

// The door's name sits halfway between the caller and column 64, and moves
// right and is cut when the caller's part is long.
TEST_F(StatusLines, DoorNameIsCentredAndCutByColumn64) {
    struct Case { std::size_t name_length; int door_col; const char* shown; };
    // Forty letters end the caller's part in column 50, and the door's 14 characters fit exactly
    // up to 64. With 47 it ends in 57, a blank follows and five characters remain; with 52 nothing
    // of the door's name is left.
    for (const Case& c : {Case{8, 35, "Test Door v1.0"}, Case{40, 51, "Test Door v1.0"},
                          Case{47, 59, "Test "}, Case{52, 64, ""}}) {
        test::set_output_state();
        USR.USER_NAME_S = std::string(c.name_length, 'N');
        gk::platform::local_screen().reset();
        DISPLAY_2425();
        const std::string door = c.shown;
        EXPECT_EQ(cells(24, 3, 10 + static_cast<int>(c.name_length)), "(38400) " + USR.USER_NAME_S) << c.name_length;
        EXPECT_EQ(cells(24, c.door_col, 64), padded(door, static_cast<std::size_t>(65 - c.door_col)))
            << c.name_length;
    }
}

TEST_F(StatusLines, CallsGetCommasAndFlagsTheirLetters) {
    struct Case { double calls; int16_t alarm, bell, music; const char* ending; };
    for (const Case& c : {Case{123, 0, 0, 0, "Times On=123  Up:Dn=5:7 "},
                          Case{1234567, 0, 0, 0, "Times On=1,234,567  Up:Dn=5:7 "},
                          Case{99999, 1, 1, 1, "Times On=99,999  Up:Dn=5:7 (ABM)"},
                          Case{1000, 0, 1, 0, "Times On=1,000  Up:Dn=5:7 (B)"},
                          Case{5, 1, 0, 1, "Times On=5  Up:Dn=5:7 (AM)"}}) {
        USR.TIMES_ON = c.calls;
        USR.CALLER_ALARM = c.alarm;
        USR.PAGE_BELL = c.bell;
        USR.MUSIC_ON = c.music;
        VAR.STATUS_PAGE = 0;
        DISPLAY_2425();
        EXPECT_EQ(cells(25, 1, 64), padded(std::string("G (12-01-26)  Sec(1)=100  ") + c.ending, 64)) << c.calls;
    }
}

TEST_F(StatusLines, KeyHelpFillsBothRows) {
    VAR.STATUS_MODE = 1;
    DISPLAY_2425();
    // gk::cp437 turns the two arrows into one byte each. As UTF-8 they would take three bytes each
    // and could not match the cells.
    EXPECT_EQ(cells(24, 3, 79),
              "  (F2)=Alias (F3)=Music (F4)=Page Bell (F5)=Shell (F6)=Graphics " + gk::cp437("↑↓") + "=+/-5 min  ");
    EXPECT_EQ(cells(25, 1, 79), " (F7)=Caller Alarm (F8)=Return to BBS (F9)=Display (F10)=Chat ON (Esc)=Chat OFF");
    EXPECT_EQ(VAR.STATUS_PAGE, 2);
}

TEST_F(StatusLines, CallerDetailsMaskThePassword) {
    USR.DATA_PHONE_S = "555-1234";
    USR.HOME_PHONE_S = "555-5678";
    USR.EXPIRE_DATE_S = "12-31-99";
    USR.PASSWORD_S = "SECRET";
    USR.COMMENT1_S = "A comment";
    USR.COMMENT2_S = "Another";
    VAR.STATUS_MODE = 3;
    DISPLAY_2425();
    // SECRET has six letters and shows as six asterisks. Comparing the row up to column 79 proves
    // the word stands nowhere else in it.
    EXPECT_EQ(cells(24, 3, 79), padded("555-1234 / 555-5678  E/D: 12-31-99  P/W: ******", 77));
    EXPECT_EQ(cells(25, 1, 79), padded("  C1: A comment                      C2: Another", 79));
    EXPECT_EQ(VAR.STATUS_PAGE, 3);
}

TEST_F(StatusLines, StatisticsLineUpTheirColons) {
    USR.MSGS_LEFT = 12;
    USR.MSGS_READ = 345;
    USR.UP_KBYTES = 1024;
    USR.DOWN_KBYTES = 98765;
    USR.DAY_KBYTES = 64;
    VAR.STATUS_MODE = 4;
    DISPLAY_2425();
    EXPECT_EQ(cells(24, 3, 72), "Msgs Left:     12  Files U/L:      5  Bytes U/L:        1024          ");
    EXPECT_EQ(cells(25, 1, 79), "  Msgs Read:    345  Files D/L:      7  Bytes D/L:       98765  Today:     64  ");
    for (int col : {12, 31, 50}) EXPECT_EQ(cells(24, col, col) + cells(25, col, col), "::") << col;
    EXPECT_EQ(VAR.STATUS_PAGE, 4);
}

TEST_F(StatusLines, AliasPageCentresItsMessage) {
    VAR.STATUS_MODE = 10;
    DISPLAY_2425();
    // The text starts in column (80 - length) / 2 without the fraction. The first has 28
    // characters and starts in 26, after 25 blanks; the alias text has 25, and 27.5 becomes column
    // 27, after 26 blanks.
    EXPECT_EQ(cells(25, 1, 79), std::string(25, ' ') + "Caller is not using an alias" + std::string(26, ' '));
    USR.ALIAS_S = "Zorro";
    DISPLAY_2425();
    EXPECT_EQ(cells(25, 1, 79), std::string(26, ' ') + "Caller using alias: Zorro" + std::string(28, ' '));
    EXPECT_EQ(VAR.STATUS_PAGE, 0);
}

TEST_F(StatusLines, NoMemoryPageNamesTheBytesFree) {
    // The page prints this stored figure, not the 655360 the memory report would give.
    VAR.FREE_MEMORY = 29999;
    VAR.STATUS_MODE = 6;
    DISPLAY_2425();
    const std::string message = "Insufficient memory (29999 bytes) available for exit to DOS!";
    EXPECT_EQ(cells(25, 1, 78), std::string(9, ' ') + message + std::string(9, ' '));
}

TEST_F(StatusLines, AboutPageNamesTheKitAndTheYear) {
    VAR.STATUS_MODE = 5;
    DISPLAY_2425();
    EXPECT_EQ(cells(24, 3, 20), "         GATKIT37 ");
    EXPECT_NE(cells(24, 3, 79).find("2026"), std::string::npos);
    EXPECT_EQ(cells(25, 1, 22), "         Compiled on: ");
}

TEST_F(StatusLines, AltHCycleEndsOnTheCityAndTheNextMinuteBringsTheDoorBack) {
    DISPLAY_2425();
    std::vector<std::string> rows;
    for (int press = 0; press < 4; ++press) {
        // The braces make a string of two characters, the zero byte included: an extended key
        // arrives as zero and its scan code, 35 for Alt-H. KEY_FUNCT empties KEY_S once it has
        // acted.
        VAR.KEY_S = std::string{'\0', 35};
        KEY_FUNCT();
        EXPECT_EQ(VAR.KEY_S, "");
        rows.push_back(cells(25, 1, 20));
    }
    EXPECT_EQ(rows[0], " (F7)=Caller Alarm (");
    EXPECT_EQ(rows[1], "  C1:               ");
    EXPECT_EQ(rows[2], "  Msgs Read:      0 ");
    EXPECT_EQ(rows[3], "G (12-01-26)  Sec(1)");
    // The fourth press comes back to the default page in another form: the city in capitals after
    // the name and a key hint in place of the door's name.
    EXPECT_EQ(cells(24, 3, 64), padded("(38400) JOHN DOE - SPRINGFIELD", 51) + "ALT-H=Help ");
    minute = 6;
    TIME_R();
    EXPECT_EQ(cells(24, 3, 64), padded("(38400) JOHN DOE", 32) + padded("Test Door v1.0", 30));
    EXPECT_EQ(cells(25, 74, 79), "14:06 ");
}

TEST_F(StatusLines, OtherPagesGiveWayToTheDefaultAtTheNextMinute) {
    VAR.STATUS_MODE = 10;
    DISPLAY_2425();
    minute = 6;
    TIME_R();
    EXPECT_EQ(VAR.STATUS_MODE, 2);
    EXPECT_EQ(cells(25, 1, 12), "G (12-01-26)");
}

// Column 80 of the status rows keeps whatever was there, however long the
// texts (a character written in the last cell of row 25 would scroll the
// whole screen); without status lines or without the local display nothing
// at all is drawn in rows 24 and 25.
class StatusRowsUntouched : public StatusLines {
protected:
    // The status colours checked above do not include this attribute, so a cell that still carries
    // it has not been drawn over in one of them.
    static constexpr uint8_t kMark = 0x5A;
    void mark_rows() {
        auto& screen = gk::platform::local_screen();
        for (int row : {24, 25}) {
            screen.move_cursor(row, 1);
            screen.write(std::string(79, '.'));
            // Scrolling a window of one cell by 0 lines blanks it in the given attribute, which
            // marks column 80 without writing text there.
            screen.scroll_up(row, 80, row, 80, kMark, 0);
        }
    }
    void expect_column_80_marked() {
        EXPECT_EQ(attr(24, 80), kMark);
        EXPECT_EQ(attr(25, 80), kMark);
    }
    void draw_every_page() {
        for (int16_t mode = 0; mode <= 11; ++mode) {
            VAR.STATUS_MODE = mode;
            // Mode 2 coming from page 4 is the state of the fourth Alt-H press, so the form with
            // the long city is drawn too.
            VAR.STATUS_PAGE = mode == 2 ? 4 : 0;
            DISPLAY_2425();
            DISPLAY_TIME_MEMORY();
            DISP2425();
        }
    }
};

TEST_F(StatusRowsUntouched, Column80IsNeverWritten) {
    USR.USER_NAME_S = std::string(90, 'N');
    USR.CITY_S = std::string(60, 'c');
    USR.COMMENT2_S = std::string(90, 'c');
    USR.ALIAS_S = std::string(100, 'a');
    USR.PASSWORD_S = std::string(90, 'p');
    USR.DOWN_KBYTES = 1e15;
    VAR.SYSOP_NEXT_S = "X";
    mark_rows();
    draw_every_page();
    expect_column_80_marked();
    EXPECT_NE(cells(24, 1, 79), std::string(79, '.')) << "the pages were drawn";
    EXPECT_NE(cells(25, 1, 79), std::string(79, '.')) << "the pages were drawn";
}

TEST_F(StatusRowsUntouched, NothingIsDrawnWithoutStatusLinesOrLocalDisplay) {
    // The plus turns each lambda into a plain function pointer. Two lambdas have different types
    // and could not share one braced list.
    for (auto off : {+[] { VAR.UTILITY_MODE = -1; }, +[] { USR.LOCAL_SCREEN = 0; }}) {
        test::set_output_state();
        // This undoes the first case's switch, leaving one reason at a time for the rows to stay
        // empty.
        VAR.UTILITY_MODE = 0;
        off();
        mark_rows();
        draw_every_page();
        minute = 7;
        TIME_R();
        EXPECT_EQ(cells(24, 1, 79), std::string(79, '.'));
        EXPECT_EQ(cells(25, 1, 79), std::string(79, '.'));
        expect_column_80_marked();
    }
}

}  // namespace
