// READ.TXT: text files shown page by page, with their line codes, to a
// caller on the line of port 1 (bytes as the caller receives them) and on the
// local screen.
#include <gtest/gtest.h>

#include <string>

#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "support/count_of.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/program_end.h"
#include "support/recording_line.h"
#include "support/temp_dir.h"

namespace {

using gk::USR;
using gk::VAR;

const std::string kPrompt = "Press <any key> to continue...";
const std::string kClear = "\x1b[2J";

using test::count_of;

// Lines "Line from" to "Line to" as a file holds them and the caller gets them.
std::string numbered_lines(int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n) text += "Line " + std::to_string(n) + "\r\n";
    return text;
}

class ReadTxt : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        gk::platform::local_screen().reset();
        test::set_output_state();
        USR.BS_S = "\b";
        line = &test::use_recording_line();
        gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 10, 0, 0, 0}; });
        // GETTIME fills NOW_SECS from the fixed clock, so the clock has to be set first. The start
        // of the call and the last key are then the same moment, and no time has passed when a
        // file is shown.
        GETTIME();
        VAR.START_SECS = USR.NOW_SECS;
        VAR.LAST_KEY_SECS = USR.NOW_SECS;
        USR.SECS_LEFT = 7200;
        // Keys enough for every prompt a case may show.
        line->feed("          ");
    }
    void TearDown() override { test::reset_kit_state(); }

    // Shows the file(s) and returns what the caller received, colour codes
    // and the cursor's home taken out so that the text reads as the caller
    // sees it.
    std::string show(std::string colour = "HELP.ANS", std::string plain = "HELP.TXT") {
        READ_TXT(colour, plain);
        // take_sent hands over what came since the last take. The bytes can still be read through
        // sent afterwards, where the tests for colour codes look for them.
        return without_colours(line->take_sent());
    }

    // Drops sequences from ESC [ up to the closing m, J or H. Those ending in J come back as
    // kClear, so a clear can still be found in the text. The loop takes for granted that one of
    // the three letters follows; a sequence with another ending must not reach it.
    static std::string without_colours(const std::string& bytes) {
        std::string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes.compare(i, 2, "\x1b[") == 0) {
                std::size_t end = bytes.find_first_of("mJH", i);
                if (bytes[end] == 'J') text += kClear;
                // Leaves i on the closing letter; the loop's own step then moves past it.
                i = end;
                continue;
            }
            text += bytes[i];
        }
        return text;
    }

    test::TempDir dir;
    test::RecordingLine* line = nullptr;
};

TEST_F(ReadTxt, FortyFiveLinesArePagesOfTwentyOneTwentyOneAndThree) {
    // The 21 lines, the empty line and the prompt fill the 23 rows above the status lines, so 45
    // lines need two prompts.
    dir.write("HELP.TXT", numbered_lines(1, 45));
    std::string shown = show();
    EXPECT_EQ(count_of(shown, kPrompt), 2) << shown;
    // Each full page: its 21 lines, an empty line, the prompt, then a clear
    // screen before the next page's lines.
    for (int first : {1, 22}) {
        std::string page = numbered_lines(first, first + 20) + "\r\n";
        std::size_t at = shown.find(page);
        ASSERT_NE(at, std::string::npos) << "page from line " << first << ":\n" << shown;
        std::size_t prompt = shown.find(kPrompt, at);
        // Both searches must give the same place: the first character after the page that is not a
        // blank is the start of the prompt.
        EXPECT_EQ(prompt, shown.find_first_not_of(' ', at + page.size())) << "prompt right after the page";
        EXPECT_LT(shown.find(kClear, prompt), shown.find("Line " + std::to_string(first + 21) + "\r\n"));
    }
    std::size_t last = shown.find(numbered_lines(43, 45) + "\r\n");
    ASSERT_NE(last, std::string::npos) << shown;
    EXPECT_EQ(shown.find(kPrompt, last), std::string::npos) << "no pause after the last page";
    EXPECT_EQ(VAR.TIME_HOLD, 0);
}

TEST_F(ReadTxt, FormFeedEndsThePageAndItsRestOpensTheNext) {
    // The text before the form feed on its own line is lost, and the text after it becomes the
    // first line of the next page.
    dir.write("HELP.TXT", "one\r\ndropped\fnext page\r\nafter\r\n");
    std::string shown = show();
    EXPECT_EQ(count_of(shown, kPrompt), 1);
    std::size_t prompt = shown.find(kPrompt);
    EXPECT_NE(shown.find("one\r\n\r\n\r\n"), std::string::npos) << "the form feed's line empty, then the page's end\n"
                                                                 << shown;
    EXPECT_EQ(shown.find("dropped"), std::string::npos);
    std::size_t next = shown.find("next page\r\nafter\r\n");
    ASSERT_NE(next, std::string::npos) << shown;
    EXPECT_LT(prompt, shown.find(kClear, prompt));
    EXPECT_LT(shown.find(kClear, prompt), next);
}

TEST_F(ReadTxt, BeepBetweenTwoWordsJoinsThemAndRingsTheBell) {
    dir.write("HELP.TXT", "quiet\r\nRing@BEEP@Bell\r\n");
    std::string shown = show();
    // The bell is sent ahead of the line, not where the code stood.
    EXPECT_NE(shown.find("quiet\r\n\aRingBell\r\n"), std::string::npos) << shown;
    EXPECT_EQ(count_of(shown, "\a"), 1);
}

TEST_F(ReadTxt, ClearCodeAtALinesEndClearsAndShowsAnEmptyLine) {
    // The macro and the raw ANSI clear sequence act alike: text before them on the line is not
    // sent, and the empty rest still gives a line.
    for (const std::string code : {"@CLS@", "\x1b[2J"}) {
        dir.write("HELP.TXT", "before" + code + "\r\nafter\r\n");
        std::string shown = show();
        EXPECT_EQ(shown.find("before"), std::string::npos) << shown;
        EXPECT_NE(shown.find(kClear + "\r\nafter\r\n"), std::string::npos) << shown;
    }
}

TEST_F(ReadTxt, TextAfterAClearCodeIsExpandedAfterTheClear) {
    USR.AT_CODES = 1;
    USR.FIRST_NAME_S = "Joe";
    dir.write("HELP.TXT", "gone@CLS@Hi @FIRST@\r\n");
    std::string shown = show();
    EXPECT_NE(shown.find(kClear + "Hi Joe\r\n"), std::string::npos) << shown;
}

TEST_F(ReadTxt, MacrosAndColourCodesOfEveryLineAreExpanded) {
    USR.AT_CODES = 1;
    USR.FIRST_NAME_S = "Joe";
    dir.write("HELP.TXT", "Hi @FIRST@\r\n@X1Fblue\r\n");
    show();
    const std::string& sent = line->sent();
    EXPECT_NE(sent.find("Hi Joe\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\x1b[0;1;37;44mblue\r\n"), std::string::npos) << sent;
}

TEST_F(ReadTxt, EveryFileStartsInBrightYellow) {
    USR.AT_CODES = 1;
    // The file is opened with another colour in force, 4 and not bright; READ_TXT must change it
    // to 3 and bright, sent as 1;33, before the first line.
    VAR.CODE_FORE = 4;
    VAR.CODE_BRIGHT = 0;
    dir.write("HELP.TXT", "text\r\n");
    show();
    EXPECT_EQ(VAR.CODE_FORE, 3);
    EXPECT_EQ(VAR.CODE_BRIGHT, 1);
    EXPECT_NE(line->sent().find("\x1b[0;1;33;40mtext\r\n"), std::string::npos) << line->sent();
}

// The hang-up code drops the caller before its line is written, and the
// rest of the file is never shown.
TEST_F(ReadTxt, HangUpCodeEndsTheDoorBeforeItsLine) {
    dir.write("HELP.TXT", "first\r\nSo long @HANGUP@\r\nnever\r\n");
    // The closing screen's pauses pass at once.
    gk::platform::set_clock([seconds = 0]() mutable {
        // Each reading of the clock is one second later than the last, so a wait that watches it
        // ends without real time passing.
        ++seconds;
        return gk::platform::LocalTime{2026, 12, 22, 10, seconds / 60, seconds % 60, 0};
    });
    gk::platform::set_pause_hook([](double) {});
    std::string colour = "HELP.ANS", plain = "HELP.TXT";
    // READ_TXT does not return here: the door ends inside it, and ended_status turns that into a
    // value. The show helper would not get as far as returning the text.
    EXPECT_NE(test::ended_status([&] { READ_TXT(colour, plain); }), test::kDidNotEnd);
    EXPECT_EQ(USR.HANGUP_REQUEST, 1);
    std::string shown = without_colours(line->sent());
    EXPECT_NE(shown.find("first\r\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("So long"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("never"), std::string::npos) << shown;
}

struct ChoiceCase {
    const char* name;
    int16_t ansi;
    bool colour_file;
    const char* shown;
};

class Choice : public ReadTxt, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, ColourFileOnlyForAnAnsiCaller) {
    USR.ANSI = GetParam().ansi;
    dir.write("HELP.TXT", "plain text\r\n");
    if (GetParam().colour_file) dir.write("HELP.ANS", "colour text\r\n");
    std::string shown = show();
    EXPECT_NE(shown.find(GetParam().shown), std::string::npos) << shown;
    // Both files hold " text", so a count of one shows that the other file was not sent as well.
    EXPECT_EQ(count_of(shown, " text"), 1) << shown;
}

const ChoiceCase kChoiceCases[] = {
    {"AnsiCallerGetsTheColourFile", 1, true, "colour text"},
    {"CallerWithoutAnsiGetsThePlainFile", 0, true, "plain text"},
    {"AnsiCallerGetsThePlainFileWhenNoColourFile", 1, false, "plain text"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Choice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadTxt, MissingFileIsReportedAndThePromptWaits) {
    std::string shown = show("NEWS.ANS", "NEWS.TXT");
    // The plain file's name is the one reported, although the colour file is missing too.
    std::size_t message = shown.find("\r\n\aFile: NEWS.TXT, is NOT found on the disk!\r\nPlease notify the SysOp!\r\n\r\n");
    EXPECT_NE(message, std::string::npos) << shown;
    EXPECT_NE(shown.find(kPrompt, message), std::string::npos) << shown;
    EXPECT_EQ(VAR.TIME_HOLD, 0);
}

TEST_F(ReadTxt, TheMissingFileMessageIsRed) {
    show("NEWS.ANS", "NEWS.TXT");
    EXPECT_NE(line->sent().find("\x1b[0;1;31;40m\aFile: NEWS.TXT"), std::string::npos) << line->sent();
}

// Status lines in place on rows 24 and 25; the text window reaching row 25
// (as after a full-screen clear) lets the file's lines scroll over them.
struct StatusCase {
    const char* name;
    int16_t window_bottom;
    bool repaired;
};

class StatusLines : public ReadTxt, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLines, RedrawnOnlyWhenOverwritten) {
    auto& screen = gk::platform::local_screen();
    // Scrolling by 0 lines fills rows 24 and 25 with attribute 112, hex 70, the black on white of
    // the status lines.
    screen.scroll_up(24, 1, 25, 80, 112, 0);
    VAR.WINDOW_BOTTOM = GetParam().window_bottom;
    // With the window and the cursor down at row 25, the file's line ends scroll the status rows;
    // with both at 23 those rows lie outside the window.
    screen.move_cursor(GetParam().window_bottom, 1);
    dir.write("HELP.TXT", "one\r\ntwo\r\nthree\r\n");
    show();
    // Row 23, column 1 is where the position is left after the status lines are redrawn, and
    // serves here as the sign that this happened.
    EXPECT_EQ(USR.SCRN_ROW == 23 && USR.SCRN_COL == 1, GetParam().repaired);
    EXPECT_EQ(VAR.WINDOW_BOTTOM, 23);
    EXPECT_EQ(screen.cell(25, 79).attr, 112) << "the status lines are not there";
}

const StatusCase kStatusCases[] = {
    {"InPlace", 23, false},
    {"ScrolledOver", 25, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, StatusLines, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
