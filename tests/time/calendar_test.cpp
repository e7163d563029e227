/*
 * Checks the conversions between calendar dates and day numbers, the age calculation and the day
 * of the year. The conversions share the CAL fields of GATEKIT_USR: a caller fills in the month,
 * day and year or the day number, calls the routine, then reads the other fields. Fixed cases
 * cover names, leap years and overflow, and a long sweep compares both directions with
 * std::chrono. GET_DAY works on a date string instead and reports bad input on the caller's line.
 */
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"

namespace {

namespace chr = std::chrono;

class Calendar : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }

    // The call also leaves the weekday and the names in the CAL fields, where the tests read them
    // afterwards. Month and day are passed on unchecked, so a test can try month 13 or day 30 of
    // February.
    static double julian_of(int month, int day, int year) {
        GATEKIT_USR.CAL_MONTH = static_cast<int16_t>(month);
        GATEKIT_USR.CAL_DAY = static_cast<int16_t>(day);
        GATEKIT_USR.CAL_YEAR = static_cast<int16_t>(year);
        MONTH_DAY_YEAR_TO_JULIAN();
        return GATEKIT_USR.CAL_JULIAN;
    }
};

TEST_F(Calendar, DayNumberWeekdayAndNames) {
    struct Case { int month, day, year; double julian; int16_t weekday; const char* weekday_name; const char* month_name; };
    // Weekdays run from 1 for Sunday to 7 for Saturday. March 1, 1900 lies 59 days after January
    // 1, as 1900 has no February 29.
    for (const Case& c : {Case{1, 1, 1990, 2447893, 2, "Monday", "January"},
                          Case{1, 1, 2000, 2451545, 7, "Saturday", "January"},
                          Case{3, 1, 2000, 2451605, 4, "Wednesday", "March"},
                          Case{2, 29, 2000, 2451604, 3, "Tuesday", "February"},
                          Case{3, 1, 1900, 2415080, 5, "Thursday", "March"},
                          Case{9, 14, 1752, 2361222, 5, "Thursday", "September"},
                          Case{12, 31, 2399, 2597641, 6, "Friday", "December"}}) {
        EXPECT_EQ(julian_of(c.month, c.day, c.year), c.julian) << c.month << "-" << c.day << "-" << c.year;
        EXPECT_EQ(GATEKIT_USR.CAL_WEEKDAY, c.weekday);
        EXPECT_EQ(GATEKIT_USR.CAL_WEEKDAY_S, c.weekday_name);
        EXPECT_EQ(GATEKIT_USR.CAL_MONTH_S, c.month_name);
    }
    // Ten years of 365 days plus the leap days of 1992 and 1996.
    EXPECT_EQ(julian_of(1, 1, 2000) - julian_of(1, 1, 1990), 3652);
}

TEST_F(Calendar, DaysPastTheMonthCountIntoTheNextMonth) {
    // February 2000 has 29 days, so day 30 is March 1; in 1999 it has 28, so day 30 is March 2.
    EXPECT_EQ(julian_of(2, 30, 2000), julian_of(3, 1, 2000));
    EXPECT_EQ(julian_of(2, 30, 1999), julian_of(3, 2, 1999));
    EXPECT_EQ(julian_of(13, 1, 1999), julian_of(1, 1, 2000));
    // C++ does not fix which of the two calls above runs first, so the conversion is repeated to
    // be sure that the fields belong to month 13.
    julian_of(13, 1, 1999);
    EXPECT_EQ(GATEKIT_USR.CAL_MONTH_S, "");
    julian_of(0, 1, 1999);
    EXPECT_EQ(GATEKIT_USR.CAL_MONTH_S, "");
}

TEST_F(Calendar, BackFromDayNumbers) {
    struct Case { double julian; int16_t month, day, year; };
    // Mostly last days of a year, where an error of one day would show as a wrong year. 2451910 is
    // day 366 of the leap year 2000.
    for (const Case& c : {Case{2451604, 2, 29, 2000}, Case{2447893, 1, 1, 1990}, Case{2451910, 12, 31, 2000},
                          Case{2415385, 12, 31, 1900}, Case{2451544, 12, 31, 1999}, Case{2299603, 12, 31, 1583},
                          Case{2597641, 12, 31, 2399}}) {
        GATEKIT_USR.CAL_JULIAN = c.julian;
        JULIAN_TO_MONTH_DAY_YEAR();
        EXPECT_EQ(GATEKIT_USR.CAL_MONTH, c.month) << c.julian;
        EXPECT_EQ(GATEKIT_USR.CAL_DAY, c.day) << c.julian;
        EXPECT_EQ(GATEKIT_USR.CAL_YEAR, c.year) << c.julian;
        EXPECT_EQ(GATEKIT_USR.CAL_JULIAN, c.julian);
    }
}

// A day number whose year cannot be held is an overflow for the error trap,
// not a search without end.
TEST_F(Calendar, DayNumberFarOutOfRangeIsAnOverflow) {
    // The hook throws so that an end of the program returns to the test as an exception instead of
    // stopping the test run.
    gk::platform::set_end_program_hook([](int) { throw std::runtime_error("door ended"); });
    // NaN compares false with every number, so a search that waits for a comparison to turn true
    // would not stop on it.
    for (double julian : {1e12, -1e12, std::nan("")}) {
        GATEKIT_USR.CAL_JULIAN = julian;
        EXPECT_ANY_THROW(JULIAN_TO_MONTH_DAY_YEAR()) << julian;
    }
    // The throwing hook must not stay in place for later tests.
    gk::platform::set_end_program_hook({});
}

// Every day from 1583 to 2399 against the standard calendar, there and back.
TEST_F(Calendar, EveryDayFrom1583To2399RoundTrips) {
    const chr::sys_days first = chr::year{1583} / 1 / 1, last = chr::year{2399} / 12 / 31;
    for (chr::sys_days date = first; date <= last; date += chr::days{1}) {
        const chr::year_month_day ymd{date};
        const int month = static_cast<int>(unsigned(ymd.month())), day = static_cast<int>(unsigned(ymd.day()));
        const int year = static_cast<int>(ymd.year());
        // sys_days counts from January 1, 1970, which is day number 2440588. January 1, 2000 is
        // day 10957 there, giving 2451545.
        const double expected = date.time_since_epoch().count() + 2440588.0;
        // ASSERT stops at the first bad day; with EXPECT one fault could print hundreds of
        // thousands of failures.
        ASSERT_EQ(julian_of(month, day, year), expected) << month << "-" << day << "-" << year;
        // c_encoding gives 0 for Sunday, while the CAL weekday starts at 1.
        ASSERT_EQ(GATEKIT_USR.CAL_WEEKDAY, chr::weekday{date}.c_encoding() + 1) << month << "-" << day << "-" << year;
        // julian_of has just written the right date here, so without clearing it a conversion back
        // that did nothing would pass. The day number stays as the input.
        GATEKIT_USR.CAL_MONTH = GATEKIT_USR.CAL_DAY = GATEKIT_USR.CAL_YEAR = 0;
        JULIAN_TO_MONTH_DAY_YEAR();
        ASSERT_EQ(GATEKIT_USR.CAL_MONTH, month) << expected;
        ASSERT_EQ(GATEKIT_USR.CAL_DAY, day) << expected;
        ASSERT_EQ(GATEKIT_USR.CAL_YEAR, year) << expected;
        ASSERT_EQ(GATEKIT_USR.CAL_JULIAN, expected);
    }
}

TEST_F(Calendar, AgeCountsYearsOf365DaysAndLeavesToday) {
    gk::platform::set_clock([] { return gk::platform::LocalTime{2000, 1, 1, 12, 0, 0, 0}; });
    GATEKIT_USR.CAL_MONTH = 1;
    GATEKIT_USR.CAL_DAY = 1;
    GATEKIT_USR.CAL_YEAR = 1990;
    MONTH_DAY_YEAR_TO_AGE();
    // The age is plain days divided by 365, so exactly ten calendar years give slightly more than
    // 10.
    EXPECT_DOUBLE_EQ(GATEKIT_USR.CAL_AGE, 3652.0 / 365);
    EXPECT_EQ(GATEKIT_USR.CAL_MONTH, 1);
    EXPECT_EQ(GATEKIT_USR.CAL_DAY, 1);
    // The birth date in the CAL fields is replaced by the date of the clock, together with its day
    // number and weekday.
    EXPECT_EQ(GATEKIT_USR.CAL_YEAR, 2000);
    EXPECT_EQ(GATEKIT_USR.CAL_JULIAN, 2451545);
    EXPECT_EQ(GATEKIT_USR.CAL_WEEKDAY_S, "Saturday");
}

TEST_F(Calendar, DayOfTheYear) {
    test::set_output_state();
    test::RecordingLine& line = test::use_recording_line();
    GATEKIT_USR.PORT_OPEN = -1;
    struct Case { const char* date; int16_t day; const char* message; };
    // June 15, 1992 is 31 + 29 + 31 + 30 + 31 + 15 = 167. A string of the wrong length gives the
    // format message, while a well-formed one with month 13 gives the other.
    for (const Case& c : {Case{"06-15-1992", 167, ""}, Case{"12-31-1992", 366, ""}, Case{"12-31-1993", 365, ""},
                          Case{"01-01-1900", 1, ""}, Case{"03-01-1900", 61, ""},
                          Case{"1-1-1992", -5, "GK15: Invalid date.  Format: MM-DD-YYYY.\r\n"},
                          Case{"12-31-19920", -5, "GK15: Invalid date.  Format: MM-DD-YYYY.\r\n"},
                          Case{"13-01-1992", -5, "GK16: Bad string passed when calling GET.DAY.\r\n"}}) {
        std::string date = c.date;
        // This value cannot be a day of the year, so finding it afterwards shows that a bad date
        // left the argument untouched.
        int16_t day = -5;
        // Drops what earlier output left on the line, so that only this call's message is
        // compared.
        line.take_sent();
        GET_DAY(date, day);
        EXPECT_EQ(day, c.day) << c.date;
        const std::string sent = line.take_sent();
        if (*c.message)
            EXPECT_TRUE(sent.ends_with(c.message)) << c.date << ": " << sent;
        else
            EXPECT_EQ(sent, "") << c.date;
        EXPECT_EQ(date, c.date);
    }
}

}  // namespace
