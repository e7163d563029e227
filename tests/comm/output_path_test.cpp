// What the caller receives from the output path, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/state.h"
#include "platform/process.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"

namespace {

// Checks the exact bytes that reach the caller's line. Most checks are rows of a table: each row
// sets output elements in usr, calls the writers, and is compared with everything the recording
// line collected. The tests after the table look at the state left behind, since most elements
// hold for one output and then fall back to defaults. Colour codes are sent only on a change, so
// an expected string depends on all the output before it in the same test.
auto& usr = gk::USR;
auto& var = gk::VAR;

// Reset, bright, text colour, background. Yellow is the default that the elements fall back to, so
// it opens most expected strings. These strings must stay above kCases, which is built from them:
// objects in one file are initialised in the order they are defined.
const std::string kYellow = "\x1b[0;1;33;40m";
const std::string kCyan = "\x1b[0;1;36;40m";
const std::string kWhite = "\x1b[0;1;37;40m";
const std::string kRed = "\x1b[0;1;31;40m";
const std::string kGreen = "\x1b[0;1;32;40m";

void put(const std::string& text) {
    usr.OUT_TEXT_S = text;
    OUT_PUT();
}

void ncr(const std::string& text) {
    usr.OUT_TEXT_S = text;
    OUT_NCR();
}

struct Case {
    const char* name;
    std::function<void()> run;
    std::string caller_receives;
};

// A caller on a recording line, the output elements as start-up leaves them.
class RecordedOutput : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        // Unlike the local screen's fixture, nothing is sent here, so the record starts empty and
        // a case can expect "".
        line = &test::use_recording_line();
    }
    void TearDown() override { test::reset_kit_state(); }
    test::RecordingLine* line = nullptr;
};

class OutputPath : public RecordedOutput, public ::testing::WithParamInterface<Case> {};

TEST_P(OutputPath, CallerReceives) {
    GetParam().run();
    EXPECT_EQ(line->sent(), GetParam().caller_receives);
}

const Case kCases[] = {
    {"RepeatedLinesInOneColourCarryOneCode", [] { put("One"); put("Two"); put("Three"); },
     kYellow + "One\r\nTwo\r\nThree\r\n"},
    {"EmptyLineIsCodesAndLineEnd", [] { put(""); put(""); }, kYellow + "\r\n\r\n"},
    {"ChangedColourSendsCodeAndBack",
     [] {
         put("a");
         // Holds for one output: "b" is cyan, and "c" needs a new code to return to yellow.
         usr.FORE_COLOR = 6;
         put("b");
         put("c");
     },
     kYellow + "a\r\n" + kCyan + "b\r\n" + kYellow + "c\r\n"},
    {"NormalBlinkingBackground",
     [] {
         usr.FORE_COLOR = 2;
         usr.BACK_COLOR = 4;
         // BRIGHT 0 leaves out the 1 and BLINK adds the 5; the colours are 30 + 2 and 40 + 4.
         usr.BRIGHT = 0;
         usr.BLINK = 1;
         put("x");
     },
     "\x1b[0;5;32;44mx\r\n"},
    {"NoCodesWithoutAnsi",
     [] {
         usr.ANSI = 0;
         usr.FORE_COLOR = 6;
         put("plain");
     },
     "plain\r\n"},
    {"BellAfterTheCodesJustBeforeTheText",
     [] {
         usr.BELL = 1;
         put("Ring");
         put("Quiet");
     },
     kYellow + "\aRing\r\nQuiet\r\n"},
    {"BellWithUnchangedColour",
     [] {
         put("a");
         // With no colour code due, the bell comes directly before the text. In the expected
         // string, \a is the bell and the b after it is the text.
         usr.BELL = 1;
         ncr("b");
     },
     kYellow + "a\r\n\ab"},
    {"PositionCodeGoesBeforeColourCodeOnce",
     [] {
         usr.SCRN_ROW = 5;
         usr.SCRN_COL = 10;
         put("Here");
         put("Next");
     },
     "\x1b[5;10H" + kYellow + "Here\r\nNext\r\n"},
    {"Row24IsNoPosition",
     [] {
         // An out-of-range row drops the whole position; it is not moved to the nearest allowed
         // row.
         usr.SCRN_ROW = 24;
         usr.SCRN_COL = 10;
         put("x");
     },
     kYellow + "x\r\n"},
    {"Column80IsNoPosition",
     [] {
         usr.SCRN_ROW = 3;
         usr.SCRN_COL = 80;
         put("x");
     },
     kYellow + "x\r\n"},
    {"CentredText", [] { usr.CENTER_TEXT = 1; put("Hi"); }, kYellow + std::string(39, ' ') + "Hi\r\n"},
    {"CentringRefusedAppliesToNextLine",
     [] {
         // One blank on each side would still fit a text of 78, but it is written as it is. The
         // request is not used up and centres "Hi" instead.
         usr.CENTER_TEXT = 1;
         put(std::string(78, '='));
         put("Hi");
     },
     kYellow + std::string(78, '=') + "\r\n" + std::string(39, ' ') + "Hi\r\n"},
    {"CentredAfterPositionCountsFromItsColumn",
     [] {
         usr.SCRN_ROW = 2;
         usr.SCRN_COL = 21;
         usr.CENTER_TEXT = 1;
         put("abcd");
     },
     // (80 - 4 - 21 + 1) / 2 spaces after the position
     "\x1b[2;21H" + kYellow + std::string(28, ' ') + "abcd\r\n"},
    {"TabColumnCountedFromStartOfCallersLine",
     [] {
         // "ab" ends with the caller in column 3, so column 10 takes 7 spaces. The line end brings
         // the count back to column 1, so column 4 takes 3.
         ncr("ab");
         usr.TAB_COL = 10;
         put("X");
         usr.TAB_COL = 4;
         put("Y");
     },
     kYellow + "ab" + std::string(7, ' ') + "X\r\n   Y\r\n"},
    {"TabBeforeTabColumnReachesTheNextTabStop",
     [] {
         // The tab moves from column 2 to 9, leaving 3 spaces to column 12. Counting it as one
         // character would give too many.
         ncr("a\t");  // column 9
         usr.TAB_COL = 12;
         put("X");
     },
     kYellow + "a\t   X\r\n"},
    {"TabColumnAlreadyPassedAddsNothing",
     [] {
         ncr("abcdef");
         usr.TAB_COL = 3;
         put("X");
     },
     kYellow + "abcdefX\r\n"},
    {"OutPutsWritesPendingTextAndEmptyLines",
     [] {
         usr.OUT_TEXT_S = "Text";
         // The count is the number of line ends, and the pending text uses one of them: one line
         // of text and two empty ones.
         int16_t count = 3;
         OUT_PUTS(count);
     },
     kYellow + "Text\r\n\r\n\r\n"},
    {"OutPutsOfEmptyTextWritesEmptyLines",
     [] {
         int16_t count = 3;
         OUT_PUTS(count);
     },
     kYellow + "\r\n\r\n\r\n"},
    {"OutPutsBelowOneWritesNothing",
     [] {
         usr.OUT_TEXT_S = "Text";
         int16_t count = 0;
         OUT_PUTS(count);
     },
     ""},
    {"HugeCursorForwardStopsAtColumn80",
     [] {
         // Adding this number to the column would overflow an int. The count stops at 80, which is
         // past column 10, so no spaces are added.
         ncr("\x1b[2147483647C");
         usr.TAB_COL = 10;
         put("X");
     },
     kYellow + "\x1b[2147483647CX\r\n"},
    {"MusicWaitsForOutNcr",
     [] {
         // OUT_PUT leaves the music pending; the first OUT_NCR sends it ahead of its text and
         // empties it, so "more" goes out without it.
         usr.MUSIC_S = "\x1b[MBCDE\x0e";
         put("line");
         ncr("prompt");
         ncr("more");
     },
     kYellow + "line\r\n\x1b[MBCDE\x0eprompt" + "more"},
    {"MusicIsNotCountedAsColumns",
     [] {
         // Only "ab" moves the column, to 3, so 3 spaces reach column 6. If the music's letters
         // were counted, the column would already be passed.
         usr.MUSIC_S = "\x1b[MBCDEFGAB\x0e";
         ncr("ab");
         usr.TAB_COL = 6;
         put("X");
     },
     "\x1b[MBCDEFGAB\x0e" + kYellow + "ab   X\r\n"},
    {"LostCarrierHandledByDoorSendsNothing",
     [] {
         usr.CARRIER_LOST = 1;
         put("gone");
         ncr("gone");
     },
     ""},
    {"LocalModeSendsNothing",
     [] {
         usr.LOCAL_MODE = 1;
         put("local");
     },
     ""},
    {"ClearScreenWithAnsi", [] { CLR_SCRN(); }, "\x1b[2J\x1b[H" + kYellow},
    {"ClearScreenWithoutAnsiIsFormFeed",
     [] {
         usr.ANSI = 0;
         CLR_SCRN();
     },
     "\f"},
    {"ClearScreenWithAnsiCodesOnly",
     [] {
         usr.ANSI = 0;
         // ANSI_CODES alone is enough for the clear codes, but no colour code follows them.
         usr.ANSI_CODES = 1;
         CLR_SCRN();
     },
     "\x1b[2J\x1b[H"},
    {"ClearScreenResendsColourInForce",
     [] {
         put("a");
         // The clear is followed by the cyan now set, and then the default returns, so "b" needs
         // its own yellow code.
         usr.FORE_COLOR = 6;
         CLR_SCRN();
         put("b");
     },
     kYellow + "a\r\n\x1b[2J\x1b[H" + kCyan + kYellow + "b\r\n"},
    {"ColorChkTopScores",
     [] {
         usr.FORE_COLOR = 6;
         usr.OUT_TEXT_S = "[1]  Top Scores";
         COLOR_CHK();
         // The caller's colour goes out before the first bracket's white, hence two codes in a
         // row. This empty line adds no code, as cyan is still set and in force.
         put("");
     },
     kCyan + kWhite + "[" + kRed + "1" + kWhite + "]" + kCyan + "  Top Scores\r\n"},
    {"ColorChkClassesInsideBrackets",
     [] {
         usr.FORE_COLOR = 6;
         usr.OUT_TEXT_S = "<Ab 9-c>";
         COLOR_CHK();
     },
     // capitals are cyan like the caller's colour, so yellow; a space takes
     // the colour before it; "-" is the caller's colour
     kCyan + kWhite + "<" + "\x1b[0;1;33;40mA" + kGreen + "b " + kRed + "9" + kCyan + "-" + kGreen + "c" + kWhite +
         ">"},
    {"ColorChkSmallLettersAsCapitals",
     [] {
         usr.FORE_COLOR = 7;
         // With BRIGHT 2 small letters take the colour of capitals, cyan instead of green. The
         // caller's white does not clash with it, so no yellow is needed.
         usr.BRIGHT = 2;
         usr.OUT_TEXT_S = "(yes)";
         COLOR_CHK();
     },
     kWhite + "(" + kCyan + "yes" + kWhite + ")"},
    {"ColorChkBlinksOnlyInsideBrackets",
     [] {
         usr.FORE_COLOR = 6;
         usr.BLINK = 1;
         usr.OUT_TEXT_S = "go [N]ow";
         COLOR_CHK();
     },
     kCyan + "go " + kWhite + "[" + "\x1b[0;1;5;33;40mN" + kWhite + "]" + kCyan + "ow"},
    {"ColorChkOpeningWithoutClosingKeepsCallersColour",
     [] {
         usr.FORE_COLOR = 6;
         usr.OUT_TEXT_S = "(abc";
         COLOR_CHK();
     },
     kCyan + "(abc"},
    {"ColorChkLetterBeforeClosingParenthesis",
     [] {
         usr.FORE_COLOR = 6;
         usr.OUT_TEXT_S = "q) Quit";
         COLOR_CHK();
     },
     kGreen + "q" + kWhite + ")" + kCyan + " Quit"},
    {"ColorChkPositionGoesFirst",
     [] {
         usr.FORE_COLOR = 6;
         usr.SCRN_ROW = 4;
         usr.SCRN_COL = 2;
         usr.OUT_TEXT_S = "x";
         COLOR_CHK();
     },
     "\x1b[4;2H" + kCyan + "x"},
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, OutputPath, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using OutputElements = RecordedOutput;

TEST_F(OutputElements, OneShotElementsAreResetAfterOutput) {
    // Both writers must leave the same state. Every value set here differs from the one expected
    // afterwards, so a missing reset shows up. The position comes back with its sign turned, 3 as
    // -3 and 7 as -7.
    for (auto write : {OUT_PUT, OUT_NCR}) {
        usr.FORE_COLOR = 1;
        usr.BACK_COLOR = 4;
        usr.BRIGHT = 0;
        usr.BLINK = 1;
        usr.BELL = 1;
        usr.TAB_COL = 5;
        usr.SCRN_ROW = 3;
        usr.SCRN_COL = 7;
        usr.OUT_TEXT_S = "text";
        write();
        EXPECT_EQ(usr.OUT_TEXT_S, "");
        EXPECT_EQ(usr.FORE_COLOR, 3);
        EXPECT_EQ(usr.BACK_COLOR, 0);
        EXPECT_EQ(usr.BRIGHT, 1);
        EXPECT_EQ(usr.BLINK, 0);
        EXPECT_EQ(usr.BELL, 0);
        EXPECT_EQ(usr.TAB_COL, 1);
        EXPECT_EQ(usr.SCRN_ROW, -3);
        EXPECT_EQ(usr.SCRN_COL, -7);
        EXPECT_EQ(var.POS_COL, 0);
        EXPECT_EQ(var.REMOTE_CODES_S, "");
        EXPECT_EQ(var.LOCAL_CODES_S, "");
        EXPECT_EQ(var.SCRN_TEXT_S, "");
        EXPECT_EQ(var.SCRN_PREPARED, 0);
    }
}

TEST_F(OutputElements, PcColoursAreKeptAfterOutput) {
    usr.PC_COLORS = 1;
    // In PC numbering 14 is bright yellow and 1 is blue, sent as 1;33 and 44.
    usr.FORE_COLOR = 14;
    usr.BACK_COLOR = 1;
    put("x");
    EXPECT_EQ(line->sent(), "\x1b[0;1;33;44mx\r\n");
    EXPECT_EQ(usr.FORE_COLOR, 14);
    EXPECT_EQ(usr.BACK_COLOR, 1);
}

TEST_F(OutputElements, CentringRefusalLeavesCenterTextSet) {
    usr.CENTER_TEXT = 1;
    put(std::string(78, '='));
    EXPECT_EQ(usr.CENTER_TEXT, 1);
    put("Hi");
    EXPECT_EQ(usr.CENTER_TEXT, 0);
}

TEST_F(OutputElements, ErrorRetriesBackToZeroAfterOutPutOnly) {
    usr.ERR_RETRIES = 4;
    ncr("x");
    EXPECT_EQ(usr.ERR_RETRIES, 4);
    put("x");
    EXPECT_EQ(usr.ERR_RETRIES, 0);
}

TEST_F(OutputElements, MusicIsEmptiedByOutNcrOnly) {
    usr.MUSIC_S = "tune";
    put("x");
    EXPECT_EQ(usr.MUSIC_S, "tune");
    ncr("y");
    EXPECT_EQ(usr.MUSIC_S, "");
}

TEST_F(OutputElements, StalledLineIsRetriedAndTheLineArrivesOnce) {
    int pauses = 0;
    // The hook replaces the real waiting and refers to a local variable, so it has to be removed
    // before the test returns.
    gk::platform::set_pause_hook([&](double) { ++pauses; });
    put("first");
    line->stall(3);
    put("second");
    gk::platform::set_pause_hook({});
    EXPECT_EQ(line->sent(), "\x1b[0;1;33;40mfirst\r\nsecond\r\n");
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(usr.ERR_RETRIES, 0);
}

TEST_F(OutputElements, ColorChkLeavesCallersColour) {
    usr.FORE_COLOR = 6;
    usr.BLINK = 1;
    usr.OUT_TEXT_S = "[1] x";
    COLOR_CHK();
    EXPECT_EQ(usr.FORE_COLOR, 6);
    EXPECT_EQ(usr.BLINK, 0);
    EXPECT_EQ(usr.OUT_TEXT_S, "");
    EXPECT_EQ(usr.TAB_COL, 1);
}

TEST_F(OutputElements, ClearScreenEndsPositioningRequest) {
    usr.SCRN_ROW = 5;
    usr.SCRN_COL = 5;
    usr.LOCAL_SCREEN = 0;
    CLR_SCRN();
    EXPECT_EQ(usr.SCRN_ROW, 5) << "without the local screen the request stays";
    usr.LOCAL_SCREEN = 1;
    CLR_SCRN();
    // A clear leaves zeros here, not the negated position that a written line leaves.
    EXPECT_EQ(usr.SCRN_ROW, 0);
    EXPECT_EQ(usr.SCRN_COL, 0);
}

}  // namespace
