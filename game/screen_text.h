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

// A caller whose terminal takes no ANSI codes: no places, no colours; such a
// caller's screens are whole lines written in order.
bool plain_caller();

// The next output starts at this row and column, for a caller whose
// terminal takes ANSI codes.
void place(int16_t row, int16_t col);

// Ends the line for a caller without ANSI, where the next text would
// otherwise run on.
void end_plain_line();

// The last column the game writes on: a line that ends there does not wrap.
inline constexpr int kLastCol = 79;

// The start of a text (a long BBS name, say) that fits from one column to
// another.
std::string fitting(const std::string& text, std::size_t first_col, std::size_t last_col);

// Text without a line end (OUT.NCR) and with one (OUT.PUT).
void piece(const std::string& text, int16_t fore, int16_t back = kBlack);
void line(const std::string& text, int16_t fore, int16_t back = kBlack);

// A line centred on the 80 columns of the given row.
void centred_line(int16_t row, const std::string& text, int16_t fore);
void centred_piece(int16_t row, const std::string& text, int16_t fore);

// A menu line: its bracketed parts coloured by the kit (COLOR.CHK).
void checked_line(const std::string& text, int16_t fore, int16_t back = kBlack);

}  // namespace zilcho
