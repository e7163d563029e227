// The playing board: the title bar and the double frame whose two columns
// hold guesses 1 to 10 and 11 to 20.
#pragma once

#include <cstdint>

namespace zilcho {

struct Position {
    int16_t row;
    int16_t col;
};

// For a caller without ANSI only the title, as a line.
void draw_board();

// Where the prompt of guess g (1 to 20) stands.
Position prompt_position(int guess_number);

}  // namespace zilcho
