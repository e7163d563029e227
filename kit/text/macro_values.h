// The pieces of a text that the macro expansion put in as values: the
// caller's name, the board's name, any data from the drop file. They are text
// to show, never codes, so an "@X" in a name is no colour code.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace gk {

// [start, end) of each value in the text the expansion made.
using ValuePieces = std::vector<std::pair<std::size_t, std::size_t>>;

// True when any of the characters from `at` to `at + length` lies in a piece.
bool overlaps(const ValuePieces& pieces, std::size_t at, std::size_t length);

void note_macro_values(const std::string& expanded, ValuePieces pieces);

// True when `text` is the last expansion's result and any of its characters
// from `at` to `at + length` came from a value.
bool from_macro_value(const std::string& text, std::size_t at, std::size_t length);

}  // namespace gk
