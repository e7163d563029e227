#include "text/colour_digits.h"

#include <string_view>

#include "base/numtext.h"

namespace gk {

int16_t pc_digit_value(char digit) {
    constexpr std::string_view kTable = "042615378CAE9DBF";
    std::size_t place = kTable.find(digit);
    return place == std::string_view::npos ? int16_t{-1} : static_cast<int16_t>(place);
}

char colour_code_digit(int16_t number) { return number_text(number)[1]; }

}  // namespace gk
