// The message rows under the board (19 to 21): the hint line, complaints
// about answers, and clearing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zilcho {

// A complaint centred at row 19 over the hint, blanked whole first, in its
// own colour when given, else in the colour the rows were left in; for a
// caller without ANSI, a line of its own.
void complain(const std::string& text, std::optional<int16_t> colour = std::nullopt);

// Blanks the message rows whole and puts the cursor back where it was; the
// next output is cyan.
void clear_message_rows();

}  // namespace zilcho
