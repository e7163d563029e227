// Writing the game's texts through the kit: a colour (and background) for
// one output, a place on the screen, centring, with or without a line end.
#pragma once

#include <cstdint>
#include <string>

#include "number_texts.h"

namespace zilcho {

enum Colour : int16_t { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };

// The colour the kit goes back to after every output.
inline constexpr Colour kDefault = kYellow;

// The next output starts at this row and column, for a caller whose
// terminal takes ANSI codes.
void place(int16_t row, int16_t col);

// Text without a line end (OUT.NCR) and with one (OUT.PUT).
void piece(const std::string& text, int16_t fore, int16_t back = kBlack);
void line(const std::string& text, int16_t fore, int16_t back = kBlack);

// A line centred on the 80 columns of the given row.
void centred_line(int16_t row, const std::string& text, int16_t fore);
void centred_piece(int16_t row, const std::string& text, int16_t fore);

// A menu line: its bracketed parts coloured by the kit (COLOR.CHK).
void checked_line(const std::string& text, int16_t fore, int16_t back = kBlack);

}  // namespace zilcho
