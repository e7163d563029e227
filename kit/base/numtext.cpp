/*
 * Turns texts into numbers and numbers into texts. Reading copies the part of the text that forms
 * a number and converts only that copy; the integer forms then round the result and check it
 * against 16 bits. Writing narrows the value to its precision, writes smaller whole numbers
 * directly and lays out the rest from their significant digits and decimal exponent. A value out
 * of range ends in error 6 instead of a result.
 */
#include "base/numtext.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/arithmetic.h"
#include "base/error.h"

namespace gk {

double text_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string number;
    auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool any_digit = false;
    while (digit(i)) number += text[i++], any_digit = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (digit(i)) number += text[i++], any_digit = true;
    }
    // A sign or a point alone is no number: "-." gives 0.
    if (!any_digit) return 0.0;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        std::size_t j = i + 1;
        // strtod does not know the D of a double precision exponent, so either letter is written
        // as e.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        // The exponent counts only with a digit in it: "12E+" reads as 12.
        if (digit(j)) {
            while (digit(j)) exponent += text[j++];
            number += exponent;
        }
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) raise_error(6);
    return value;
}

int16_t to_integer(double value) {
    double rounded = round_half_even(value);
    // The negated test also catches a NaN, which fails both comparisons.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise_error(6);
    return static_cast<int16_t>(rounded);
}

int16_t text_integer(std::string_view text) { return to_integer(text_value(text)); }

std::string number_text(double value, bool double_precision) {
    const int digits = double_precision ? 16 : 7;
    // Narrowed before any test, so that a value too small for a single is written as 0.
    if (!double_precision) value = static_cast<float>(value);
    if (!std::isfinite(value)) raise_error(6);  // what arithmetic overflowed to
    if (value == 0.0) return " 0";
    std::string sign = value < 0 ? "-" : " ";
    // A whole number that fits the digits is its digits; the rest needs the
    // significant digits and the exponent.
    if (std::fabs(value) < (double_precision ? 1e15 : 1e7) && value == std::trunc(value))
        return sign + std::to_string(static_cast<int64_t>(std::fabs(value)));
    char buffer[64];
    // One digit before the point: 1234.5 gives 1.234500e+03, hence the digits 12345 and exponent
    // 3.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
    std::string mantissa(buffer, std::strchr(buffer, 'e'));
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string significant;
    for (char c : mantissa)
        if (c != '.') significant += c;
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    const int count = static_cast<int>(significant.size());

    std::string body;
    if (exponent >= 0 && exponent < digits) {
        if (count <= exponent + 1) {
            // Double 1e15, just past the shortcut above, becomes 1 and fifteen zeros.
            body = significant + std::string(exponent + 1 - count, '0');
        } else {
            body = significant.substr(0, exponent + 1) + "." + significant.substr(exponent + 1);
        }
    } else if (exponent < 0 && count - exponent - 1 <= digits) {
        // 0.05 has the digit 5 and exponent -2: one zero, then the digit, gives .05.
        body = "." + std::string(-exponent - 1, '0') + significant;
    } else {
        // Single 0.012345678 would need eight places, so it becomes 1.234568E-02.
        body = significant.substr(0, 1);
        if (count > 1) body += "." + significant.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "%c%c%02d", double_precision ? 'D' : 'E', exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        body += tail;
    }
    return sign + body;
}

std::string trimmed_number_text(double value, bool double_precision) {
    std::string text = number_text(value, double_precision);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

int16_t yn_flag(std::string_view text) {
    // Its position in "NY", less one: an empty text is found at position 1.
    if (text.empty()) return 0;
    std::size_t at = std::string_view("NY").find(text);
    return at == std::string_view::npos ? -1 : static_cast<int16_t>(at);
}

}  // namespace gk
