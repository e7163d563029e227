/*
 * Turns a picture pattern and one value into text. Both public functions go through under_pattern,
 * which copies the plain text, has read_field parse the first field into a Field, checks its kind
 * and passes it to the matching formatter. The pattern is walked by index, each step returning or
 * storing where the next goes on. No state is kept between calls.
 */
#include "text/picture.h"

#include <cmath>
#include <cstdio>

#include "base/arithmetic.h"
#include "base/error.h"

namespace gk {
namespace {

struct Field {
    enum Kind { number, text } kind = number;
    std::size_t end = 0;  // where the pattern goes on after the field
    // number fields
    bool leading_plus = false;
    bool point = false;
    int before = 0;      // digit positions before the point
    int after = 0;       // digit positions after it
    char trailing = 0;   // '+', '-' or none
    // text fields: characters taken, 0 for the whole text
    std::size_t width = 0;
};

bool digit_at(std::string_view pattern, std::size_t at) { return at < pattern.size() && pattern[at] == '#'; }

// A point or plus opens a field only when a digit position follows, so the full stop in "No. ##"
// is plain text. The caller makes sure that `at` is inside the pattern.
bool number_starts(std::string_view pattern, std::size_t at) {
    switch (pattern[at]) {
        case '#': return true;
        case '.': return digit_at(pattern, at + 1);
        case '+': return digit_at(pattern, at + 1) || (at + 1 < pattern.size() && pattern[at + 1] == '.' && digit_at(pattern, at + 2));
        default: return false;
    }
}

// The width of a "\  \" field at `at`, or 0 when none begins there.
std::size_t backslash_field(std::string_view pattern, std::size_t at) {
    if (pattern[at] != '\\') return 0;
    std::size_t close = at + 1;
    while (close < pattern.size() && pattern[close] == ' ') ++close;
    // Both backslashes count: with two blanks between them the field is 4 wide. Anything but
    // blanks in between, or no closing backslash, makes the first one plain text.
    return close < pattern.size() && pattern[close] == '\\' ? close - at + 1 : 0;
}

bool text_starts(std::string_view pattern, std::size_t at) {
    return pattern[at] == '!' || pattern[at] == '&' || backslash_field(pattern, at) > 0;
}

// Copies plain text from `at` until a field begins; returns where it does.
std::size_t copy_plain(std::string_view pattern, std::size_t at, std::string& out) {
    while (at < pattern.size() && !number_starts(pattern, at) && !text_starts(pattern, at)) {
        // An underscore that ends the pattern has nothing to protect and is copied itself.
        if (pattern[at] == '_' && at + 1 < pattern.size()) ++at;
        out += pattern[at++];
    }
    return at;
}

Field read_field(std::string_view pattern, std::size_t at) {
    Field field;
    if (text_starts(pattern, at)) {
        field.kind = Field::text;
        std::size_t backslashes = backslash_field(pattern, at);
        // For "&" the backslash width is 0, which text_in_field takes as no limit.
        field.width = pattern[at] == '!' ? 1 : backslashes;
        field.end = at + (backslashes ? backslashes : 1);
        return field;
    }
    if (pattern[at] == '+') field.leading_plus = true, ++at;
    while (digit_at(pattern, at)) ++field.before, ++at;
    if (at < pattern.size() && pattern[at] == '.') {
        field.point = true;
        ++at;
        while (digit_at(pattern, at)) ++field.after, ++at;
    }
    // A field has one sign place at most: in "+##-" the minus is left behind as plain text.
    if (!field.leading_plus && at < pattern.size() && (pattern[at] == '+' || pattern[at] == '-')) field.trailing = pattern[at++];
    field.end = at;
    return field;
}

std::string fixed(double value, int decimals) {
    // The first call only measures. The second is given one byte more for the closing zero, which
    // lands on the string's own terminator.
    int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

std::string number_in_field(const Field& field, double value) {
    const double scale = power_of_ten(field.after);
    const double rounded = std::fabs(value * scale) < 1e15 ? round_half_away(value * scale) / scale : value;
    // The sign is taken after rounding, so -0.004 under "#.##" shows as 0.00 without a minus.
    const bool negative = rounded < 0;
    std::string digits = fixed(std::fabs(rounded), field.after);
    if (field.point && field.after == 0) digits += '.';

    std::string front = field.leading_plus ? (negative ? "-" : "+") : (negative && !field.trailing ? "-" : "");
    std::string back = field.trailing == '+' ? (negative ? "-" : "+") : field.trailing == '-' ? (negative ? "-" : " ") : "";
    // The trailing sign is left out of the width because it is added after the fitting: "##-" is 2
    // wide here.
    const std::size_t width = (field.leading_plus ? 1 : 0) + field.before + (field.point ? 1 + field.after : 0);
    // "0.50" loses its zero where the field has no room for it: ".50".
    if (digits.starts_with("0.") && front.size() + digits.size() > width) digits.erase(0, 1);

    std::string body = front + digits;
    // Rounding can cause this too: 9.96 under "#.#" becomes 10.0 and is written "%10.0".
    if (body.size() > width) return "%" + body + back;
    return std::string(width - body.size(), ' ') + body + back;
}

std::string text_in_field(const Field& field, std::string_view text) {
    if (field.width == 0) return std::string(text);
    std::string shown(text.substr(0, field.width));
    shown.resize(field.width, ' ');
    return shown;
}

// 5 under "Total ## of ##" gives "Total  5 of ", as copying stops at the second field. raise_error
// must not return here, since read_field looks at the pattern at `at` without checking the end.
template <class Format>
std::string under_pattern(std::string_view pattern, Field::Kind kind, Format&& format) {
    std::string out;
    std::size_t at = copy_plain(pattern, 0, out);
    if (at == pattern.size()) raise_error(5);
    Field field = read_field(pattern, at);
    if (field.kind != kind) raise_error(13);
    out += format(field);
    copy_plain(pattern, field.end, out);
    return out;
}

}  // namespace

std::string picture_number(std::string_view pattern, double value) {
    return under_pattern(pattern, Field::number, [&](const Field& field) { return number_in_field(field, value); });
}

std::string picture_text(std::string_view pattern, std::string_view text) {
    return under_pattern(pattern, Field::text, [&](const Field& field) { return text_in_field(field, text); });
}

}  // namespace gk
