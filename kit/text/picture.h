// Formatted printing under a picture pattern. The pattern's first field
// takes the value; the text around it is copied, up to where a second field
// would begin. "_" makes the character after it plain text.
//
// Number fields: "#" is a digit position and "." the decimal point; the value
// is rounded to the positions after the point (halves away from zero) and
// right-aligned with leading spaces, with "0" before the point when there is
// room. A "+" in front, or a "+" or "-" at the end, is a sign position; without
// one a minus sign takes a digit position. A value too wide for its field is
// written whole with "%" in front.
//
// Text fields: "!" the first character, "&" the whole text, "\  \" as many
// characters as the field is wide, padded with spaces.
//
// A number under a text field, or a text under a number field, raises 13; a
// pattern without a field raises 5.
#pragma once

#include <string>
#include <string_view>

namespace gk {

std::string picture_number(std::string_view pattern, double value);
std::string picture_text(std::string_view pattern, std::string_view text);

}  // namespace gk
