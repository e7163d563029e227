/*
 * Turns numbers into texts and back through the kit's rounding.
 */
#include "number_texts.h"

#include <cmath>
#include <cstdlib>

#include "base/arithmetic.h"

namespace zilcho {

std::string number_text(long long value) { return (value < 0 ? "" : " ") + std::to_string(value); }

long long text_value(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // "2.5" gives 3; infinities, NaN and sizes from 1e15 up give 0, which keeps the cast in range.
    return std::isfinite(value) && std::fabs(value) < 1e15 ? static_cast<long long>(gk::round_half_away(value)) : 0;
}

}  // namespace zilcho
