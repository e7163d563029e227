// Colour numbers as they appear in screen codes.
#pragma once

#include <cstdint>

namespace gk {

// The ANSI colour value (0-15, 8 and up meaning bright or blink) of a PC
// text-attribute digit "0"-"9", "A"-"F": its place in "042615378CAE9DBF".
// Any other character gives -1.
int16_t pc_digit_value(char digit);

// The digit a colour number is written with in an ANSI colour code: the
// first digit of its number text ("1" for -1, "1" for 12).
char colour_code_digit(int16_t number);

}  // namespace gk
