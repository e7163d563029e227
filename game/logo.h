// The three-line logo of the menu and the instructions, and the frame that
// is drawn round a screen one character at a time.
#pragma once

namespace zilcho {

// The logo at rows 2 to 4, each line centred: blue, magenta, cyan.
void logo();

// A blue double frame from row 5, column 7 to row 19, column 74, drawn one
// character per output, then an empty line at row 21. A caller without ANSI
// gets the empty line only.
void frame_animation();

}  // namespace zilcho
