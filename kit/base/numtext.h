// Numbers as texts, the way every kit file and screen writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gk {

// The number a text begins with: leading blanks skipped, reading stops at the
// first character that cannot continue the number; nothing readable gives 0.
// A number too large for a double is error 6.
double text_value(std::string_view text);

// text_value rounded to the nearest whole number; error 6 when it does not fit.
int16_t text_integer(std::string_view text);

// A value rounded to a 16-bit integer; error 6 when it does not fit.
int16_t to_integer(double value);

// A leading blank (or minus sign), no point for whole values, no digit before
// the point below 1 (" .5"); 7 significant digits, or 16 with double_precision.
// A value too large for its precision (an overflow) is error 6.
std::string number_text(double value, bool double_precision = false);

// number_text without its blanks.
std::string trimmed_number_text(double value, bool double_precision = false);

// "Y" gives 1, "N" or empty gives 0, anything else -1.
int16_t yn_flag(std::string_view text);

}  // namespace gk
