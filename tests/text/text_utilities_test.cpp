/*
 * Checks the string helpers that trim, change case, spread and centre text. Some work on the
 * string passed in, while CAPS and WIDE_NAME take their text from a field of the global USR and
 * put the result back there. CENT does both: it changes its argument and also reads and clears
 * layout fields, so those must be set before each call.
 */
#include <gtest/gtest.h>

#include "base/state.h"
#include "support/kit_state.h"
#include "base/cp437.h"

namespace {

class TextUtilities : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
};

TEST_F(TextUtilities, TrimmingRemovesOnlySpaces) {
    struct Case { std::string text, right, left, both; };
    // Tabs stay, and so do spaces inside the text; a string of spaces alone becomes empty.
    for (const Case& c : {Case{"", "", "", ""}, Case{"    ", "", "", ""}, Case{"  a b  ", "  a b", "a b  ", "a b"},
                          Case{"\tx\t", "\tx\t", "\tx\t", "\tx\t"}, Case{"x", "x", "x", "x"}}) {
        std::string right = c.text, left = c.text, both = c.text;
        RIGHTTRUN(right);
        LEFTTRUN(left);
        TRUN(both);
        EXPECT_EQ(right, c.right) << '"' << c.text << '"';
        EXPECT_EQ(left, c.left) << '"' << c.text << '"';
        EXPECT_EQ(both, c.both) << '"' << c.text << '"';
    }
}

TEST_F(TextUtilities, CaseChangeTouchesOnlyAToZ) {
    // The signs @ [ ` { are the direct neighbours of A, Z, a and z, so a range that is one too
    // wide shows up here. Accented letters are code page 437 bytes and must pass unchanged.
    std::string upper = gk::cp437("abz AZ 09 @[`{ éñÄ");
    std::string lower = upper;
    UCONV(upper);
    LCONV(lower);
    EXPECT_EQ(upper, gk::cp437("ABZ AZ 09 @[`{ éñÄ"));
    EXPECT_EQ(lower, gk::cp437("abz az 09 @[`{ éñÄ"));
}

TEST_F(TextUtilities, CapsLeavesOnlyTheFirstLetterUpper) {
    struct Case { std::string in, out; };
    // The first character alone may stay upper case: in "1ST PLACE" that is the digit, so the S is
    // lowered too.
    for (const Case& c : {Case{"JOHNSON", "Johnson"}, Case{"mcDONALD", "Mcdonald"}, Case{"1ST PLACE", "1st place"},
                          Case{"", ""}, Case{gk::cp437("éCOLE"), gk::cp437("école")}}) {
        gk::USR.IN_TEXT_S = c.in;
        CAPS();
        EXPECT_EQ(gk::USR.IN_TEXT_S, c.out) << c.in;
    }
}

TEST_F(TextUtilities, WideNameSpreadsTheUpperCasedName) {
    gk::USR.OUT_TEXT_S = "bob";
    WIDE_NAME();
    // Spaces go between the letters only, with none after the last.
    EXPECT_EQ(gk::USR.OUT_TEXT_S, "B O B");
    gk::USR.OUT_TEXT_S = "";
    WIDE_NAME();
    EXPECT_EQ(gk::USR.OUT_TEXT_S, "");
}

TEST_F(TextUtilities, CentOnlyCentresWhatGetsTwoSpacesWithin79Columns) {
    struct Case { std::size_t length; int16_t pos_col; std::size_t spaces; };  // spaces 0: left alone
    // The indent is half of 80 less the column and the length, with halves rounded up: (80 - 20 -
    // 30) / 2 = 15, and (80 - 77) / 2 = 1.5 becomes 2. Length 78 would get 1, so it is left alone.
    for (const Case& c : {Case{30, 0, 25}, Case{77, 0, 2}, Case{78, 0, 0}, Case{81, 0, 0}, Case{0, 0, 40},
                          Case{30, 20, 15}, Case{30, 48, 0}, Case{30, 47, 2}}) {
        test::reset_kit_state();
        gk::USR.CENTER_TEXT = 1;
        gk::USR.TAB_COL = 5;
        gk::VAR.POS_COL = c.pos_col;
        const std::string text(c.length, 'x');
        std::string centred = text;
        CENT(centred);
        EXPECT_EQ(centred, std::string(c.spaces, ' ') + text) << c.length << " at " << c.pos_col;
        // The request flag and the tab column are cleared only when the text was really centred.
        EXPECT_EQ(gk::USR.CENTER_TEXT, c.spaces ? 0 : 1) << c.length << " at " << c.pos_col;
        EXPECT_EQ(gk::USR.TAB_COL, c.spaces ? 0 : 5) << c.length << " at " << c.pos_col;
    }
}

}  // namespace
