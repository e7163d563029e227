// The SysOp's terminal: where the local screen is drawn and the local keyboard
// read. GATKIT_CONSOLE names it: unset means the door's standard output when
// that is a terminal and not the caller's line; a path names a tty; "none"
// means no local display and no local keyboard (the screen model still runs).
#pragma once

#include <string>

namespace gk::platform {

// Opens the SysOp's terminal (raw keyboard, screen drawn) once; the terminal
// is put back as it was when the program ends, however it ends.
void open_console();

// Draws the cells of the local screen that changed since the last draw.
void flush_console();

// Puts the SysOp's terminal back to normal mode (also for the DOS shell);
// open_console() takes it again and redraws everything.
void release_console();

// One local key without waiting: "" for none, one character, or character 0
// and the PC scan code for function keys, cursor keys and Alt with a letter.
std::string poll_local_key();

// The descriptor of the local keyboard, -1 when there is none.
int console_keyboard_fd();

// The bell on the SysOp's terminal.
void beep();

}  // namespace gk::platform
