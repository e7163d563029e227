/*
 * Gives PRINT_USING a kind, a pattern and a value through the global user fields and reads the
 * result back from OUT_TEXT_S. The kind decides how the value is read, as a number or as a string,
 * and an unknown kind gives an empty text. Formatting goes through a scratch file named after the
 * node, so the tests also require an empty directory afterwards, even when the call fails.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/state.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace {

class PrintUsing : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        gk::USR.NODE_S = std::string("3");  // (a plain literal trips a false g++ 12 warning)
    }

    std::string formatted(const std::string& kind, const std::string& pattern, const std::string& value) {
        gk::USR.USING_TYPE_S = kind;
        gk::USR.USING_FORMAT_S = pattern;
        gk::USR.OUT_TEXT_S = value;
        PRINT_USING();
        return gk::USR.OUT_TEXT_S;
    }

    bool directory_empty() const { return std::filesystem::is_empty(dir.path()); }

    test::TempDir dir;
};

TEST_F(PrintUsing, FormatsEachKindUnderThePattern) {
    const std::string money = std::string(12, '#') + ".##";
    struct Case { const char* kind; std::string pattern; const char* value; std::string result; };
    // A number too wide for its field is printed whole after a "%", and rounding comes first:
    // -99.96 becomes -100.0. Halves go away from zero, 2.5 to 3 and -2.5 to -3. Kind "!" keeps
    // seven digits, so 123456789 ends as 123456800.
    const Case cases[] = {
        {"%", "###", "2.6", "  3"},
        {"#", money, "12.5", std::string(10, ' ') + "12.50"},
        {"#", money, "-1234567.891", "    -1234567.89"},
        {"#", "##", "123", "%123"},
        {"#", "##.#", "-99.96", "%-100.0"},
        {"#", "##", "2.5", " 3"},
        {"#", "##", "-2.5", "-3"},
        {"#", "##.##", ".5", " 0.50"},
        {"#", ".##", ".5", ".50"},
        {"#", "#.##", "-.5", "-.50"},
        {"#", "###.", "7", "  7."},
        {"#", "+##", "5", " +5"},
        {"#", "##-", "-5", " 5-"},
        {"#", "##+", "5", " 5+"},
        {"#", "##", "abc", " 0"},
        {"!", "##.##", "3.14159", " 3.14"},
        {"!", "#########", "123456789", "123456800"},
        {"%", "Score: ### pts", "42", "Score:  42 pts"},
        {"#", "_#### done", "9", "#  9 done"},
        {"$", "\\  \\", "ABCDEF", "ABCD"},
        {"$", "[\\    \\]", "AB", "[AB    ]"},
        {"$", "!", "XYZ", "X"},
        {"$", "Name: &!", "  Bob  ", "Name:   Bob  "},
        {"X", "###", "12", ""},
        {"", "###", "12", ""},
        {"#", "###", "  ", "  0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatted(c.kind, c.pattern, c.value), c.result) << c.kind << " " << c.pattern << " " << c.value;
        EXPECT_TRUE(directory_empty()) << "scratch file left by " << c.pattern;
    }
}

TEST_F(PrintUsing, ScratchFileOfThisNodeIsReplacedAndRemoved) {
    dir.write("PU3", "left from a crash\r\n");
    EXPECT_EQ(formatted("%", "##", "7"), " 7");
    EXPECT_TRUE(directory_empty());
}

TEST_F(PrintUsing, PatternThatDoesNotFitTheKindReachesTheErrorTrap) {
    struct Case { const char* kind; const char* pattern; const char* value; int16_t number; };
    // The numbers are BASIC's errors: 13 for a type mismatch, 5 for an illegal function call and 6
    // for overflow, since 40000 is above 32767, the largest 16-bit integer.
    for (const Case& c : {Case{"#", "&", "1", 13}, Case{"$", "###", "a", 13}, Case{"#", "no field", "1", 5},
                          Case{"%", "#####", "40000", 6}}) {
        try {
            formatted(c.kind, c.pattern, c.value);
            ADD_FAILURE() << c.pattern << ": no failure";
        } catch (const test::DoorEnded& end) {
            EXPECT_EQ(end.failure.number, c.number) << c.pattern;
            EXPECT_EQ(end.failure.site, 60344) << c.pattern;
        }
        EXPECT_TRUE(directory_empty()) << c.pattern;
    }
}

}  // namespace
