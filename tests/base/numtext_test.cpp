/*
 * Checks the conversions between text and numbers, the Y/N flag, and the translation between UTF-8
 * and code page 437. Most tests walk a table of inputs with their expected results, and share no
 * state with one another. Overflow must arrive as a gk::KitError with number 6; a conversion that
 * returns normally instead is reported as a failure.
 */
#include "base/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/error.h"
#include "base/cp437.h"

namespace {

TEST(TextValue, ReadsTheLeadingNumber) {
    struct Case { const char* text; double value; };
    // Reading stops at the first character that cannot continue the number, so a date gives its
    // month, 8, and "7E" gives 7. D marks an exponent as E does, and text with no number gives 0.
    for (const Case& c : {Case{"", 0}, Case{"   ", 0}, Case{"abc", 0}, Case{"  42", 42}, Case{"08-31-1991", 8},
                          Case{"-3.25x", -3.25}, Case{".5", 0.5}, Case{"12E2", 1200}, Case{"7E", 7},
                          Case{"1D+3", 1000}, Case{"+9", 9}, Case{"-", 0}}) {
        EXPECT_DOUBLE_EQ(gk::text_value(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TextInteger, RoundsAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(gk::text_integer("2.6"), 3);
    EXPECT_EQ(gk::text_integer("-2.6"), -3);
    EXPECT_EQ(gk::text_integer("32767"), 32767);
    try {
        gk::text_integer("40000");
        FAIL() << "no overflow";
    } catch (const gk::KitError& e) {
        EXPECT_EQ(e.number, 6);
    }
}

TEST(NumberText, WritesNumbersTheWayTheFilesDo) {
    struct Case { double value; bool double_precision; const char* text; };
    // A number that is not negative gets a blank where the minus would stand, and no zero comes
    // before the point. Single precision keeps seven digits: 12345678 becomes 1.234568E+07.
    for (const Case& c : {Case{45, false, " 45"}, Case{-45, false, "-45"}, Case{0, false, " 0"},
                          Case{0.5, false, " .5"}, Case{-0.25, false, "-.25"}, Case{12.5, false, " 12.5"},
                          Case{1800, false, " 1800"}, Case{1.0 / 3, false, " .3333333"},
                          Case{1.0 / 3, true, " .3333333333333333"}, Case{12345678, false, " 1.234568E+07"},
                          Case{2451605, true, " 2451605"}, Case{1e-9, false, " 1E-09"}}) {
        EXPECT_EQ(gk::number_text(c.value, c.double_precision), c.text) << c.value;
    }
    EXPECT_EQ(gk::trimmed_number_text(60 * 30.0), "1800");
    EXPECT_EQ(gk::trimmed_number_text(-7), "-7");
}

TEST(NumberOverflow, IsError6) {
    // 400 digits and 1E999 are too large for a double. 1e39 fits a double but not a single, whose
    // limit is about 3.4E+38.
    const std::function<void()> overflows[] = {
        [] { gk::text_value(std::string(400, '8')); },
        [] { gk::text_value("1E999"); },
        [] { gk::number_text(1e39); },  // beyond single precision
        [] { gk::number_text(HUGE_VAL, true); },
    };
    for (const auto& overflow : overflows) {
        try {
            overflow();
            ADD_FAILURE() << "no overflow";
        } catch (const gk::KitError& e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

TEST(YnFlag, FollowsItsPositionInNY) {
    struct Case { const char* text; int flag; };
    // The flag is the text's position in "NY", counted from 1, less 1: "Y" gives 2 - 1 = 1, and
    // text not found gives 0 - 1 = -1. Empty text counts as found at position 1, hence 0.
    for (const Case& c : {Case{"Y", 1}, Case{"N", 0}, Case{"", 0}, Case{"y", -1}, Case{"TRUE", -1}, Case{"NY", 0}}) {
        EXPECT_EQ(gk::yn_flag(c.text), c.flag) << '"' << c.text << '"';
    }
}

TEST(Cp437, ConvertsBothWays) {
    EXPECT_EQ(gk::cp437("░▒▓ Café ☺"), "\xB0\xB1\xB2 Caf\x82 \x01");
    EXPECT_EQ(gk::cp437("€"), "?");
    EXPECT_EQ(gk::utf8_from_cp437("\xC9\xCD\xBB\x03"), "╔═╗♥");
    // The round trip must give back the same byte, control codes included, so no two of these
    // bytes may share a glyph. Byte 0 is left out.
    for (int byte = 1; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(gk::cp437(gk::utf8_from_cp437(one)), one) << byte;
    }
}

}  // namespace
