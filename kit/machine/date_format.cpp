// QDATEIN: a date "mm?dd?yy" or "mm?dd?yyyy" in one of several forms,
// chosen by the first character of the code text.
//
// The output text keeps its length: each form is written into it from its
// right end (weekday and month names from its left end), and whatever does
// not fit in a text shorter than the form needs is left out, never written
// beyond it. A character the date text lacks counts as the digit 0. A month
// outside 1 to 12 has no name and no days before it: the date is refused
// like an unknown code, with status -1 and nothing written.
#include <gatkit37/gatkit37.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// The names are rows of characters, not pointers, which the loader would
// relocate into a private page of every door.
constexpr char kWeekdays[][10] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr char kMonths[][10] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Digits are the low four bits of their characters, unchecked; positions from 1.
int digits_at(const std::string& text, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t at = first; at < first + count; ++at)
        value = value * 10 + (at <= text.size() ? static_cast<unsigned char>(text[at - 1]) & 15 : 0);
    return value;
}

std::string zero_padded(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string two_digits(int value) { return zero_padded(value, 2); }

void write_from_left(std::string& out, std::string_view shown) {
    const std::size_t fits = std::min(out.size(), shown.size());
    out.replace(0, fits, shown.substr(0, fits));
}

void write_from_right(std::string& out, std::string_view shown) {
    const std::size_t fits = std::min(out.size(), shown.size());
    out.replace(out.size() - fits, fits, shown.substr(shown.size() - fits));
}

// A name blank-padded to 9 characters, from the left; the status is its length.
int16_t write_name(std::string& out, std::string_view name) {
    std::string padded(name);
    padded.resize(9, ' ');
    write_from_left(out, padded);
    return static_cast<int16_t>(name.size());
}

// 0 for Sunday, in the Gregorian calendar. (Counting from the year's two
// last digits, as the first form of this routine did, goes wrong after 2000.)
int weekday_of(int year, int month, int day) {
    static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) --year;
    return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

}  // namespace

extern "C" void QDATEIN(std::string& date, std::string& out, std::string& code, int16_t& status) {
    status = -1;
    const int month = digits_at(date, 1, 2);
    const int day = digits_at(date, 4, 2);
    const int year = date.size() == 10 ? digits_at(date, 7, 4) : digits_at(date, 7, 2) + 1900;
    if (code.empty()) return;
    if (code[0] >= 'A' && code[0] <= 'Z') code[0] = static_cast<char>(code[0] + 32);
    if (month < 1 || month > 12) return;

    // Every fourth year is a leap year, with no exception for centuries.
    const bool leap = year % 4 == 0;
    const int days_before = kDaysBefore[month - 1] + (leap && month >= 3 ? 1 : 0);
    const int day_of_year = days_before + day;
    const int weekday = weekday_of(year, month, day);
    const std::string yy = two_digits(year % 100), mm = two_digits(month), dd = two_digits(day);

    switch (code[0]) {
        case 'w': status = write_name(out, kWeekdays[weekday]); return;
        case 'm': status = write_name(out, kMonths[month - 1]); return;
        case 'd':
        case 'j':
            out.assign(out.size(), '0');
            write_from_right(out, std::to_string(day_of_year));
            if (code[0] == 'j') write_from_left(out, yy);
            break;
        case 'n': write_from_right(out, dd + " " + std::string(kMonths[month - 1], 3) + " " + zero_padded(year, 4)); break;
        case 'u': write_from_right(out, mm + "/" + dd + "/" + yy); break;
        case 'e': write_from_right(out, dd + "/" + mm + "/" + yy); break;
        case 'o': write_from_right(out, yy + "/" + mm + "/" + dd); break;
        case 's': write_from_right(out, zero_padded(year, 4) + mm + dd); break;
        default: return;
    }
    status = 0;
}
