// What the SysOp console says: pieces of a line in colours of their own, to
// both screens or to the local screen only, and the local screen blanked
// whole for the shell and for the display turned off.
#pragma once

#include <cstdint>
#include <string>

namespace gk::sysop {

// ANSI colour numbers of the console's texts.
inline constexpr int16_t kRed = 1, kYellow = 3, kCyan = 6, kWhite = 7;

// To the caller and the local screen, in that colour: `say` leaves the line
// open, `say_line` ends it.
void say(int16_t colour, const std::string& text);
void say_line(int16_t colour, const std::string& text);

// A line on the local screen only, white on black; centred when asked.
void local_line(const std::string& text, bool centred = false);

// "The <door> door program has been resumed . . ." and an empty line.
void say_door_resumed();

// Rows 1-25 blank, white on black, the text window the whole screen, the
// cursor at the top left corner.
void blank_local_screen();

}  // namespace gk::sysop
