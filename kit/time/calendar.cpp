// Day numbers (Julian Day Numbers) of dates and back, and ages in years.
//
// The forward conversion makes a rough estimate of the day number and puts
// it right with the day of the week, which it computes on its own; the
// estimate is within three days of the truth from 1583 to 2399, so the
// result is exact there. The inverse searches with the forward conversion.
// The arithmetic keeps the single-precision steps of the original, so that
// stored day numbers and ages come out as they always have.
#include <cmath>
#include <string_view>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "base/numtext.h"

namespace {

constexpr int32_t kSiteFromJulian = 60710;
constexpr double kFirstDay = 1721060;

constexpr std::string_view kWeekdayNames = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
constexpr std::string_view kMonthNames =
    "January  February March    April    May      June     July     August   SeptemberOctober  November December ";

// Field n (from 1) of a table of nine-character fields, trailing blanks
// removed; a number outside the table has no name.
std::string field(std::string_view table, int n) {
    if (n < 1 || static_cast<std::size_t>(n) * 9 > table.size()) return "";
    std::string name(table.substr(static_cast<std::size_t>(n - 1) * 9, 9));
    TRUN(name);
    return name;
}

double estimate(int year, int month, int day) {
    const float month_days = static_cast<float>(month - 1) * 30.44f;
    return std::floor(year * 365.2422 + month_days + day + 1);
}

// 1 Sunday to 7 Saturday, by Zeller's congruence with March as the first month.
int weekday(int year, int month, int day) {
    const int march_month = month >= 3 ? month - 2 : month + 10;
    const int march_year = month >= 3 ? year : year - 1;
    const int century = static_cast<int>(std::floor(march_year / 100.0));
    const int in_century = march_year - 100 * century;
    const int sum = static_cast<int>(std::floor(2.61f * static_cast<float>(march_month) - 0.2f)) + day + in_century +
                    static_cast<int>(std::floor(static_cast<float>(in_century) * 0.25f));
    const int total = sum - 2 * century + static_cast<int>(std::floor(century * 0.25f)) + 77;
    return total % 7 + 1;
}

}  // namespace

extern "C" void MONTH_DAY_YEAR_TO_JULIAN() {
    auto& u = gk::USR;
    const int year = u.CAL_YEAR, month = u.CAL_MONTH, day = u.CAL_DAY;
    const double first_guess = estimate(year, month, day);
    const int day_of_week = weekday(year, month, day);
    const double guess_weekday = first_guess - 7 * std::floor(first_guess / 7);
    double shift = day_of_week - guess_weekday;
    if (day_of_week - 1 > guess_weekday) shift -= 7;
    u.CAL_JULIAN = first_guess + shift + kFirstDay;
    u.CAL_WEEKDAY = static_cast<int16_t>(day_of_week);
    u.CAL_WEEKDAY_S = field(kWeekdayNames, day_of_week);
    u.CAL_MONTH_S = field(kMonthNames, month);
}

namespace {

// Sets the date elements, converts, and gives the day number.
double day_number(int year, int month, int day) {
    auto& u = gk::USR;
    u.CAL_YEAR = gk::to_integer(year);
    u.CAL_MONTH = gk::to_integer(month);
    u.CAL_DAY = gk::to_integer(day);
    MONTH_DAY_YEAR_TO_JULIAN();
    return u.CAL_JULIAN;
}

}  // namespace

// Month 13 and days past a month's end count on into the next month, which
// lets the month search start one too high.
extern "C" void JULIAN_TO_MONTH_DAY_YEAR() {
    gk::at_site(kSiteFromJulian, [] {
        const double julian = gk::USR.CAL_JULIAN;
        int year = gk::to_integer(std::floor(julian * (1 / 365.25) - 4711.008213552362));
        while (day_number(year, 1, 1) > julian) --year;
        const double new_year = gk::USR.CAL_JULIAN;
        int month = gk::to_integer(std::floor((julian - new_year) / 29 + 1));
        while (day_number(year, month, 1) > julian) --month;
        day_number(year, month, gk::to_integer(julian - gk::USR.CAL_JULIAN + 1));
    });
}

// A year counts 365 days here, so long spans run slightly ahead.
extern "C" void MONTH_DAY_YEAR_TO_AGE() {
    MONTH_DAY_YEAR_TO_JULIAN();
    const double then = gk::USR.CAL_JULIAN;
    const gk::platform::LocalTime today = gk::platform::local_time();
    gk::USR.CAL_AGE = (day_number(today.year, today.month, today.day) - then) / 365;
}
