#include "text/colour_digits.h"

#include <cstdlib>
#include <string_view>

namespace gk {

int16_t pc_digit_value(char digit) {
    constexpr std::string_view kTable = "042615378CAE9DBF";
    std::size_t place = kTable.find(digit);
    return place == std::string_view::npos ? int16_t{-1} : static_cast<int16_t>(place);
}

// The first digit of the number's magnitude, without the general conversion:
// it runs for every colour change in the output.
char colour_code_digit(int16_t number) {
    int magnitude = std::abs(int{number});
    while (magnitude >= 10) magnitude /= 10;
    return static_cast<char>('0' + magnitude);
}

}  // namespace gk
