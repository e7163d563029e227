/*
 * Checks QDATEIN, which writes a date into text the caller has already sized, in the form chosen
 * by a code letter, and returns a status. The tests call it through date_in, which hands back all
 * that the call may change: the output, the status and the code text. Tables cover the forms,
 * narrow and wide outputs and refused dates, and a last test compares weekdays with std::chrono
 * day by day.
 */
#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include "base/state.h"
#include "support/kit_state.h"

namespace {

class DateFormat : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
};

struct Result {
    std::string out;
    int16_t status;
    std::string code;
};

// The texts are taken by value, so the call can change them without touching the caller's tables.
Result date_in(std::string date, std::string code, std::string out) {
    // No case expects 99, so a call that leaves the status unset fails.
    int16_t status = 99;
    QDATEIN(date, out, code, status);
    return {out, status, code};
}

TEST_F(DateFormat, EveryCode) {
    // The length of out_before sets the room, and a "?" left in out_after marks a place not
    // written. Names give their own length as status, 6 for August, though they are padded to nine
    // places; the other forms give 0 and an unknown code -1.
    struct Case { const char* date; const char* code; std::string out_before, out_after; int16_t status; };
    const Case cases[] = {
        {"08-31-1991", "D", "   ", "243", 0},
        {"08-31-1991", "W", "?????????", "Saturday ", 8},
        {"08-31-1991", "w", "?????????", "Saturday ", 8},
        {"08-31-1991", "M", "?????????", "August   ", 6},
        {"09-01-1991", "M", "??????????", "September?", 9},
        {"08-31-1991", "J", "?????", "91243", 0},
        {"01-05-1991", "D", "???", "005", 0},
        {"08-31-1991", "N", "???????????", "31 Aug 1991", 0},
        {"02-29-1992", "S", "????????", "19920229", 0},
        {"01-05-2003", "U", "????????", "01/05/03", 0},
        {"01-05-2003", "E", "????????", "05/01/03", 0},
        {"01-05-2003", "O", "????????", "03/01/05", 0},
        {"08-31-91", "S", "????????", "19910831", 0},
        {"08/31/1991", "D", "???", "243", 0},
        {"12-31-1992", "D", "???", "366", 0},
        {"12-31-1993", "D", "???", "365", 0},
        {"03-01-1900", "D", "???", "061", 0},  // every fourth year is a leap year here
        {"08-31-1991", "X", "???", "???", -1},
        {"08-31-1991", "", "???", "???", -1},
    };
    for (const Case& c : cases) {
        Result r = date_in(c.date, c.code, c.out_before);
        EXPECT_EQ(r.out, c.out_after) << c.date << " " << c.code;
        EXPECT_EQ(r.status, c.status) << c.date << " " << c.code;
    }
}

TEST_F(DateFormat, CodeLetterIsLowerCasedInTheCallersText) {
    EXPECT_EQ(date_in("08-31-1991", "D", "???").code, "d");
    EXPECT_EQ(date_in("08-31-1991", "Wxyz", "?????????").code, "wxyz");
    // The letter is lowered even when the code is unknown and the date is refused.
    EXPECT_EQ(date_in("08-31-1991", "Q", "???").code, "q");
}

// Numbers keep their right end: 243 becomes "43" in two places and "00243" in five. J puts the
// year first and gives the day what is left, so three places hold 91 and 3. Names are cut on the
// right, but their status is still the full length.
TEST_F(DateFormat, NeverWritesBeyondTheOutputText) {
    struct Case { const char* date; const char* code; std::string out_before, out_after; int16_t status; };
    const Case cases[] = {
        {"08-31-1991", "D", "??", "43", 0},
        {"08-31-1991", "D", "?????", "00243", 0},
        {"08-31-1991", "J", "???", "913", 0},
        {"08-31-1991", "W", "????", "Satu", 8},
        {"08-31-1991", "W", "???????????", "Saturday ??", 8},
        {"01-05-2003", "U", "??????????", "??01/05/03", 0},
        {"01-05-2003", "U", "???", "/03", 0},
        {"08-31-1991", "N", "", "", 0},
    };
    for (const Case& c : cases) {
        Result r = date_in(c.date, c.code, c.out_before);
        EXPECT_EQ(r.out, c.out_after) << c.code << " into " << c.out_before.size();
        EXPECT_EQ(r.status, c.status) << c.code << " into " << c.out_before.size();
    }
}

// A refused date leaves the output as it was.
TEST_F(DateFormat, DatesWithoutAMonthAreRefused) {
    for (const char* date : {"13-01-1991", "00-01-1991", "8-3", ""}) {
        Result r = date_in(date, "M", "?????????");
        EXPECT_EQ(r.status, -1) << date;
        EXPECT_EQ(r.out, "?????????") << date;
    }
}

TEST_F(DateFormat, WeekdayIsTrueFrom1901To2099) {
    using namespace std::chrono;
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The range stops short of 1900 and 2100, which are leap years for QDATEIN but not in the real
    // calendar.
    for (sys_days day = sys_days{year{1901} / January / 1}; day <= sys_days{year{2099} / December / 31}; day += days{1}) {
        const year_month_day ymd{day};
        char date[16];
        std::snprintf(date, sizeof date, "%02u-%02u-%04d", unsigned{ymd.month()}, unsigned{ymd.day()}, int{ymd.year()});
        std::string name = names[weekday{day}.c_encoding()];
        // The name is padded to nine places, so Sunday gets three blanks. ASSERT stops at the
        // first wrong day instead of reporting thousands.
        ASSERT_EQ(date_in(date, "W", std::string(9, '?')).out, name + std::string(9 - name.size(), ' ')) << date;
    }
}

}  // namespace
