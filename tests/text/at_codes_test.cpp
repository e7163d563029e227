// @-macros and @X colour codes in text shown to the caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/state.h"
#include "platform/clock.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"

namespace {

auto& usr = gk::USR;
auto& var = gk::VAR;

class AtCodes : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        usr.AT_CODES = 1;
        line = &test::use_recording_line();
    }
    void TearDown() override { test::reset_kit_state(); }
    test::RecordingLine* line = nullptr;
};

struct MacroCase {
    const char* name;
    // The table is built before any test runs and SetUp resets the state, so the values are set by
    // a function that the test calls afterwards.
    std::function<void()> set;
    std::string text, expanded;
};

class Macros : public AtCodes, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(Macros, Expand) {
    GetParam().set();
    usr.OUT_TEXT_S = GetParam().text;
    CHECK_FOR_AT_MACROS();
    EXPECT_EQ(usr.OUT_TEXT_S, GetParam().expanded);
}

const MacroCase kMacroCases[] = {
    {"BothOccurrences", [] { usr.USER_NAME_S = "JOE SMITH"; }, "@USER@ and @USER@!", "JOE SMITH and JOE SMITH!"},
    {"LaterMacroInsideValueStays",
     [] {
         // BPS comes after USER in the replacement order, yet the @BPS@ inside the name stays and
         // the one typed in the text becomes 2400.
         usr.USER_NAME_S = "JOE @BPS@ SMITH";
         usr.CALLER_BAUD_S = "2400";
     },
     "Hi @USER@ @BPS@", "Hi JOE @BPS@ SMITH 2400"},
    {"MacroAfterAValueIsExpanded",
     [] {
         usr.CITY_S = "Dayton";
         usr.BBS_NAME_S = "Hub";
     },
     "@CITY@, @BOARDNAME@ @CITY@", "Dayton, Hub Dayton"},
    {"EarlierMacroInsideValueStays",
     [] {
         usr.BBS_NAME_S = "The @CITY@ Board";
         usr.CITY_S = "Springfield";
     },
     "@BOARDNAME@", "The @CITY@ Board"},
    {"ValueHoldingItsOwnMacroIsNotExpandedAgain", [] { usr.FIRST_NAME_S = "@FIRST@x"; }, "@FIRST@ @FIRST@",
     "@FIRST@x @FIRST@x"},
    {"ValuesAreTrimmed", [] { usr.CITY_S = "  Dayton  "; }, "[@CITY@]", "[Dayton]"},
    {"LowerCaseNameIsNoMacro", [] { usr.USER_NAME_S = "JOE"; }, "@user@", "@user@"},
    {"UnknownNameStays", [] {}, "mail@home @NOPE@", "mail@home @NOPE@"},
    {"NumbersAreTrimmedNumberTexts",
     [] {
         usr.SECURITY = 20;
         usr.TIMES_ON = 134;
         usr.MSGS_LEFT = 7;
         // A number loses its sign as well as its blanks: -12 shows as 12.
         usr.REMAINING_MINS = -12;
     },
     "@SECURITY@/@NUMTIMESON@/@MSGLEFT@/@TIMELEFT@", "20/134/7/12"},
    {"RatiosAndTransfers",
     [] {
         // Downloads stand first in both ratios, and the figures are not reduced: 1200 and 300
         // stay 1200:300.
         usr.DOWN_KBYTES = 1200;
         usr.UP_KBYTES = 300;
         usr.DOWNLOADS = 14;
         usr.UPLOADS = 2;
     },
     "@BYTERATIO@ @FILERATIO@ @DLBYTES@ @UPBYTES@ @DLFILES@ @UPFILES@", "1200:300 14:2 1200 300 14 2"},
    {"DailyLimits",
     [] {
         // The limit is in kilobytes, but DAY_KBYTES is taken here as bytes: 100 * 1024 = 102400,
         // less 1000 leaves 101400, and that divided by 1024 gives 99.0234375.
         usr.DAY_LIMIT_K = 100;
         usr.DAY_KBYTES = 1000;
     },
     "@BYTESLEFT@ @BYTELIMIT@ @KBLEFT@ @KBLIMIT@ @DAYBYTES@", "101400 102400 99.0234375 100 1000"},
    {"FirstNameInCapitals", [] { usr.FIRST_NAME_S = "Joe"; }, "@FIRST@ @FIRSTU@", "Joe JOE"},
    {"CallerAndSystemTexts",
     [] {
         usr.DATA_PHONE_S = "555-1000";
         usr.HOME_PHONE_S = "555-2000";
         usr.EXPIRE_DATE_S = "12-31-99";
         usr.LAST_DATE_ON_S = "01-02-93";
         usr.LAST_TIME_ON_S = "10:11";
         usr.EVENT_TIME_S = "04:00";
         usr.NODE_S = "3";
         usr.CLOCK_S = "13:05";
         usr.PROTOCOL_S = "Z";
         usr.CONFERENCE_S = "0";
     },
     "@DATAPHONE@ @HOMEPHONE@ @EXPDATE@ @LASTDATEON@ @LASTTIMEON@ @EVENT@ @NODE@ @SYSTIME@ @PRODESC@ @CONFNUM@",
     "555-1000 555-2000 12-31-99 01-02-93 10:11 04:00 3 13:05 Z 0"},
    {"SystemDate",
     [] {
         gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 3, 7, 9, 0, 0, 0}; });
     },
     "@SYSDATE@", "03-07-2026"},
    {"DaysToExpiry",
     [] {
         // The two-digit year 27 is read as 2027, and 31 January less 1 January is 30 days. In the
         // next case 99 is read as 1999; taken as 2099 it would give many thousands.
         usr.EXPIRE_DATE_S = "01-31-27";
         var.TODAY_JULIAN = 2461407;  // 1 January 2027
     },
     "@EXPDAYS@ days", "30 days"},
    {"DaysToExpiryLastCentury",
     [] {
         usr.EXPIRE_DATE_S = "01-01-99";
         var.TODAY_JULIAN = 2451180;  // 1 January 1999
     },
     "@EXPDAYS@", "0"},
    {"NoExpiryDateIsNoDays",
     [] {
         // A date of zeros counts as no expiry and gives 0 instead of a large negative number.
         usr.EXPIRE_DATE_S = "00-00-00";
         var.TODAY_JULIAN = 2461407;
     },
     "@EXPDAYS@", "0"},
};

// GoogleTest builds the test names from these texts, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Macros, ::testing::ValuesIn(kMacroCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Macros are replaced in table order. Two neighbours of the table written
// with one "@" between them ("@CITY@DATAPHONE@") share it: the earlier one
// takes it, leaving the later one as text ("Dayton" + "DATAPHONE@"). One
// such pair for every neighbour pins the whole order.
TEST_F(AtCodes, MacrosAreReplacedInTableOrder) {
    const char* const order[] = {
        "BYTESLEFT", "BYTELIMIT", "BYTERATIO", "CITY",       "DATAPHONE",  "DAYBYTES", "DLBYTES",
        "DLFILES",   "EXPDATE",   "EXPDAYS",   "FILERATIO",  "FIRST",      "FIRSTU",   "HOMEPHONE",
        "KBLEFT",    "KBLIMIT",   "LASTDATEON", "LASTTIMEON", "MSGLEFT",   "NUMTIMESON", "SECURITY",
        "TIMELEFT",  "UPBYTES",   "UPFILES",   "USER",       "BOARDNAME",  "EVENT",    "NODE",
        "SYSDATE",   "SYSTIME",   "PRODESC",   "CONFNUM",    "BPS",
    };
    // SYSDATE is expanded twice, alone and in a pair, and both must see the same day.
    gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 3, 7, 9, 0, 0, 0}; });
    auto expanded = [](std::string text) {
        usr.OUT_TEXT_S = std::move(text);
        CHECK_FOR_AT_MACROS();
        return usr.OUT_TEXT_S;
    };
    std::string pairs, wanted;
    // The 33 names give 32 pairs. The loop stops one short because order[i + 1] has to exist.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        const std::string earlier = order[i], later = order[i + 1];
        pairs += "@" + earlier + "@" + later + "@ ";
        // The expected text comes from expanding the earlier macro alone, so the test needs no
        // fixed values and also holds for empty ones.
        wanted += expanded("@" + earlier + "@") + later + "@ ";
    }
    EXPECT_EQ(expanded(pairs), wanted);
}

TEST_F(AtCodes, NothingActsWhenAtCodesIsZero) {
    usr.AT_CODES = 0;
    usr.USER_NAME_S = "JOE";
    const std::string typed = "@USER@ @X1FBob";
    usr.OUT_TEXT_S = typed;
    CHECK_FOR_AT_MACROS();
    CHECK_FOR_AT_COLORS();
    EXPECT_EQ(usr.OUT_TEXT_S, typed);
    OUT_PUT();
    EXPECT_EQ(line->sent(), "\x1b[0;1;33;40m" + typed + "\r\n");
}

TEST_F(AtCodes, AnyNonZeroAtCodesActs) {
    usr.AT_CODES = -1;
    usr.USER_NAME_S = "JOE";
    usr.OUT_TEXT_S = "@USER@";
    CHECK_FOR_AT_MACROS();
    EXPECT_EQ(usr.OUT_TEXT_S, "JOE");
}

// A name is shown as it is spelt: the colour codes of the text act, while
// one a name holds, or one that a name completes, stays as typed.
TEST_F(AtCodes, ColourCodesInNamesAreText) {
    // In the second case the typed "@" and the name make "@X0C", a complete code. In the third the
    // name ends in "@X1", which in typed text would be dropped as a code cut short.
    struct {
        std::string text, first_name, caller_receives;
    } cases[] = {
        {"@X1FHi @FIRST@!", "@X0CBob", "\x1b[0;1;33;40m\x1b[0;1;37;44mHi @X0CBob!\r\n"},
        {"mail@@FIRST@", "X0C", "\x1b[0;1;33;40mmail@X0C\r\n"},
        {"@FIRST@", "Bo@X1", "\x1b[0;1;33;40mBo@X1\r\n"},
    };
    for (const auto& c : cases) {
        line->take_sent();
        usr.FIRST_NAME_S = c.first_name;
        usr.OUT_TEXT_S = c.text;
        CHECK_FOR_AT_MACROS();
        CHECK_FOR_AT_COLORS();
        OUT_PUT();
        // The code in the first case changes the colour, so bright yellow is put back for the
        // next. LAST_FORE_COLOR = -1 equals no colour, which makes the next OUT_PUT send its
        // colour sequence again.
        var.CODE_FORE = 3;
        var.CODE_BACK = 0;
        var.CODE_BRIGHT = 1;
        var.LAST_FORE_COLOR = -1;
        EXPECT_EQ(line->take_sent(), c.caller_receives) << c.text;
    }
}

struct ColourCase {
    const char* name;
    std::string text;
    std::string caller_receives;  // the pieces written, then the rest with OUT.PUT
};

class AtColours : public AtCodes, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(AtColours, PiecesInTheirColours) {
    usr.OUT_TEXT_S = GetParam().text;
    // This call sends the pieces before the last code itself and leaves the rest in OUT_TEXT_S, so
    // OUT_PUT has to follow to end the line.
    CHECK_FOR_AT_COLORS();
    OUT_PUT();
    EXPECT_EQ(line->sent(), GetParam().caller_receives);
}

// The first hex digit is the background, the second the letters, and the 8 in a digit means
// blinking or bright. The low three bits are PC colour numbers and need mapping to ANSI: in 9E, 9
// is blink plus PC blue 1, sent as 44, and E is bright plus PC yellow 6, sent as 33.
const ColourCase kColourCases[] = {
    {"HiBob", "Hi @X1FBob@X07!", "\x1b[0;1;33;40mHi \x1b[0;1;37;44mBob\x1b[0;37;40m!\r\n"},
    {"NoCodeKeepsColourInForce", "plain", "\x1b[0;1;33;40mplain\r\n"},
    {"CodeAtStartSendsOnlyTheColourChange", "@X0FWhite", "\x1b[0;1;33;40m\x1b[0;1;37;40mWhite\r\n"},
    {"BackgroundAboveSevenBlinks", "@X9Ex", "\x1b[0;1;33;40m\x1b[0;1;5;33;44mx\r\n"},
    {"SmallHexDigitsCount", "@X1fBob", "\x1b[0;1;33;40m\x1b[0;1;37;44mBob\r\n"},
    {"OtherDigitsAreNoCode", "@XZZ stays @X0Cred", "\x1b[0;1;33;40m@XZZ stays \x1b[0;1;31;40mred\r\n"},
    {"CodeCutShortAtEndIsDropped", "Hi@X1", "\x1b[0;1;33;40mHi\r\n"},
    {"LoneCodeLetterAtEndIsDropped", "Hi@X", "\x1b[0;1;33;40mHi\r\n"},
    {"CutShortNonCodeStays", "mail@XY", "\x1b[0;1;33;40mmail@XY\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AtColours, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtCodes, ColourOfLastCodeCarriesToNextLine) {
    usr.OUT_TEXT_S = "@X1Fone";
    CHECK_FOR_AT_COLORS();
    EXPECT_EQ(usr.OUT_TEXT_S, "one");
    EXPECT_EQ(usr.FORE_COLOR, 7);
    // BACK_COLOR holds the ANSI number 4 for blue, not the 1 typed in the code.
    EXPECT_EQ(usr.BACK_COLOR, 4);
    EXPECT_EQ(usr.BRIGHT, 1);
    OUT_PUT();
    usr.OUT_TEXT_S = "two";
    CHECK_FOR_AT_COLORS();
    OUT_PUT();
    // Between the two lines no colour sequence is sent, since the colour has not changed.
    EXPECT_EQ(line->sent(), "\x1b[0;1;33;40m\x1b[0;1;37;44mone\r\ntwo\r\n");
}

}  // namespace
