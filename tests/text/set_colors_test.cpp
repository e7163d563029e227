// The colour codes SET.COLORS builds for the caller and the local screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/state.h"
#include "support/kit_state.h"
#include "support/output_state.h"

namespace {

// SET_COLORS takes its input from these two globals and leaves its results there, so values
// outlive a test unless a fixture resets them.
auto& usr = gk::USR;
auto& var = gk::VAR;

// The set function runs after SetUp, so a case names only what differs from the starting state,
// which by itself gives bright yellow on black.
struct Case {
    const char* name;
    std::function<void()> set;
    std::string remote, local;
};

class SetColors : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The reset comes first, since it would otherwise undo the output state that the expected
        // codes rest on.
        test::reset_kit_state();
        test::set_output_state();
    }
    void TearDown() override { test::reset_kit_state(); }
};

TEST_P(SetColors, Codes) {
    GetParam().set();
    SET_COLORS();
    EXPECT_EQ(var.REMOTE_CODES_S, GetParam().remote);
    EXPECT_EQ(var.LOCAL_CODES_S, GetParam().local);
}

// A code is built as 0, then 1 for bright, 5 for blink, 30 plus the foreground and 40 plus the
// background. Foreground 1 with blink and no bright gives 0;5;31;40.
const Case kCases[] = {
    {"BrightYellowOnBlack", [] {}, "\x1b[0;1;33;40m", "\x1b[0;1;33;40m"},
    {"NoCallerCodeWithoutAnsi", [] { usr.ANSI = 0; }, "", "\x1b[0;1;33;40m"},
    {"BlackIsNeverBright", [] { usr.FORE_COLOR = 0; usr.BACK_COLOR = 7; }, "\x1b[0;30;47m", "\x1b[0;30;47m"},
    {"Blink", [] { usr.BRIGHT = 0; usr.BLINK = 1; usr.FORE_COLOR = 1; }, "\x1b[0;5;31;40m", "\x1b[0;5;31;40m"},
    {"EqualColoursGiveBlackBackground", [] { usr.FORE_COLOR = 4; usr.BACK_COLOR = 4; }, "\x1b[0;1;34;40m",
     "\x1b[0;1;34;40m"},
    {"MonochromeRedOnBlueIsWhiteOnBlack",
     [] {
         var.LOCAL_COLOR = 0;
         // Only the local code takes this colour, 30 + 2 = 32, while the caller's code becomes
         // white on black.
         usr.DEFAULT_COLOR = 2;
         usr.FORE_COLOR = 1;
         usr.BACK_COLOR = 4;
     },
     "\x1b[0;1;37;40m", "\x1b[0;1;32;40m"},
    {"MonochromeLocalCodeTakesDefaultColourModEight",
     [] {
         var.LOCAL_COLOR = 0;
         // 13 modulo 8 is 5, hence 35 in the local code.
         usr.DEFAULT_COLOR = 13;
     },
     "\x1b[0;1;37;40m", "\x1b[0;1;35;40m"},
    {"PcColoursFourteenOnOne",
     [] {
         usr.PC_COLORS = 1;
         // 14 is 8 + 6: the 8 turns bright on although BRIGHT is 0, and PC colour 6 becomes ANSI
         // 3. Background 1 becomes ANSI 4.
         usr.FORE_COLOR = 14;
         usr.BACK_COLOR = 1;
         usr.BRIGHT = 0;
     },
     "\x1b[0;1;33;44m", "\x1b[0;1;33;44m"},
    {"PcColoursBlinkingRed",
     [] {
         usr.PC_COLORS = 1;
         // 20 is 16 + 4: the 16 means blink, and PC red 4 is ANSI 1.
         usr.FORE_COLOR = 20;
         usr.BACK_COLOR = 0;
         usr.BRIGHT = 0;
     },
     "\x1b[0;5;31;40m", "\x1b[0;5;31;40m"},
    {"PcBackgroundAboveSevenBlinks",
     [] {
         usr.PC_COLORS = 1;
         usr.FORE_COLOR = 15;
         // 9 is 8 + 1: the 8 turns into blink and the 1 into ANSI 4, giving 44.
         usr.BACK_COLOR = 9;
     },
     "\x1b[0;1;5;37;44m", "\x1b[0;1;5;37;44m"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetColors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SetColorsRecord : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
    }
    void TearDown() override { test::reset_kit_state(); }
};

TEST_F(SetColorsRecord, UnchangedColourBuildsNothingUntilForced) {
    SET_COLORS();
    var.REMOTE_CODES_S.clear();
    var.LOCAL_CODES_S.clear();
    SET_COLORS();
    EXPECT_EQ(var.REMOTE_CODES_S, "");
    EXPECT_EQ(var.LOCAL_CODES_S, "");
    usr.BLINK = 1;
    SET_COLORS();
    EXPECT_EQ(var.REMOTE_CODES_S, "\x1b[0;1;5;33;40m") << "blink alone is a change";
    usr.BLINK = 0;
    SET_COLORS();
    var.REMOTE_CODES_S.clear();
    // No colour has this value, so the comparison with the last colour fails and the code is built
    // again.
    var.LAST_FORE_COLOR = -1;
    SET_COLORS();
    EXPECT_EQ(var.REMOTE_CODES_S, "\x1b[0;1;33;40m");
}

TEST_F(SetColorsRecord, PcColoursComeBackAfterTranslation) {
    usr.PC_COLORS = 1;
    usr.FORE_COLOR = 14;
    usr.BACK_COLOR = 1;
    usr.BRIGHT = 0;
    SET_COLORS();
    EXPECT_EQ(usr.FORE_COLOR, 14);
    EXPECT_EQ(usr.BACK_COLOR, 1);
    // The foreground and background are restored, but the bright flag taken from colour 14 stays
    // set. The LAST elements hold the translated ANSI numbers.
    EXPECT_EQ(usr.BRIGHT, 1);
    EXPECT_EQ(var.LAST_FORE_COLOR, 3);
    EXPECT_EQ(var.LAST_BACK_COLOR, 4);
}

TEST_F(SetColorsRecord, MonochromeRuleChangesTheColourElements) {
    var.LOCAL_COLOR = 0;
    usr.FORE_COLOR = 1;
    usr.BACK_COLOR = 4;
    SET_COLORS();
    // Unlike the PC translation, this substitution is not undone after the call.
    EXPECT_EQ(usr.FORE_COLOR, 7);
    EXPECT_EQ(usr.BACK_COLOR, 0);
}

}  // namespace
