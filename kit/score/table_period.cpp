/*
 * Moves a score table into its next period by comparing its dates with today. A monthly table
 * (period_days 0) keeps its entries and gets new dates once none of them is dated this month; a
 * table with a fixed number of days has its entries blanked when its end date is reached. Day
 * arithmetic passes through the shared USR.CAL_ fields, so each conversion overwrites the one
 * before.
 */
#include "score/table_period.h"

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"

namespace gk::score {
namespace {

// Two digits per month: April (4) reads offset 6, "30". The month must be 1 to 12.
int month_length(int month, int year) {
    static constexpr std::string_view kLengths = "312831303130313130313031";
    if (month == 2 && year % 4 == 0) return 29;
    std::string_view days = kLengths.substr(static_cast<std::size_t>(month - 1) * 2, 2);
    return (days[0] - '0') * 10 + (days[1] - '0');
}

// An entry's year is its last four characters, its month the two ten from the end.
bool dated_this_month(std::string_view entry, std::string_view today) {
    if (entry.size() < 10) return false;
    std::string_view date = entry.substr(entry.size() - 10);
    return date.substr(6) == today.substr(6) && date.substr(0, 2) == today.substr(0, 2);
}

// A table without stored entries begins no month, so entries[1] is a stored entry when
// turn_periods saves it as leader.
bool new_month_begun(const ScoreTable& table) {
    if (table.period_days != 0 || table.stored < 1) return false;
    const std::string today = today_text();
    for (int n = 1; n <= table.stored; ++n)
        if (dated_this_month(table.entries[static_cast<std::size_t>(n)], today)) return false;
    return true;
}

int digits(std::string_view text) {
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') raise_error(62);
        value = value * 10 + (ch - '0');
    }
    return value;
}

// The day number of a header date; a date not in the form MM-DD-YYYY makes
// the file unreadable.
double day_number(const std::string& date) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') raise_error(62);
    USR.CAL_MONTH = static_cast<int16_t>(digits(date.substr(0, 2)));
    USR.CAL_DAY = static_cast<int16_t>(digits(date.substr(3, 2)));
    USR.CAL_YEAR = static_cast<int16_t>(digits(date.substr(6, 4)));
    MONTH_DAY_YEAR_TO_JULIAN();
    return USR.CAL_JULIAN;
}

std::string date_of_day(double day) {
    USR.CAL_JULIAN = day;
    JULIAN_TO_MONTH_DAY_YEAR();
    return date_text(USR.CAL_MONTH, USR.CAL_DAY, USR.CAL_YEAR);
}

void end_period(ScoreTable& table) {
    // Saved before the loop blanks entries[1]; the loop needs entries up to index 10, whatever
    // stored says.
    table.last_leader = table.entries[1];
    for (std::size_t n = 1; n <= 10; ++n) table.entries[n] = empty_entry();
    table.stored = 0;
    table.shown = 10;
    new_period_dates(table);
}

}  // namespace

void new_month_dates(ScoreTable& table) {
    platform::LocalTime now = platform::local_time();
    int last_month = now.month == 1 ? 12 : now.month - 1;
    int last_year = now.month == 1 ? now.year - 1 : now.year;
    // February's length goes by the current year, also in March.
    table.last_start = date_text(last_month, 1, last_year);
    table.last_end = date_text(last_month, month_length(last_month, now.year), last_year);
    table.period_end = date_text(now.month, month_length(now.month, now.year), now.year);
}

void new_period_dates(ScoreTable& table) {
    double today = VAR.TODAY_JULIAN;
    table.last_end = date_of_day(today);
    // Counted from today, not from the old end: a 30-day table due on day 100 but read on day 104
    // next ends on day 134.
    table.period_end = date_of_day(today + table.period_days);
    table.last_start = date_of_day(today - table.period_days);
}

void turn_periods(ScoreTable& table) {
    if (new_month_begun(table)) {
        new_month_dates(table);
        table.last_leader = table.entries[1];
    }
    // The end date is parsed only for fixed periods, so a monthly table's cannot raise 62 here.
    if (table.period_days != 0 && VAR.TODAY_JULIAN >= day_number(table.period_end)) end_period(table);
    // Comes after the reset, which leaves stored at 0 and shown at 10; with 12 stored, shown
    // becomes 12.
    if (table.fixed_shown == 0 && table.stored > 9) table.shown = table.stored;
}

}  // namespace gk::score
