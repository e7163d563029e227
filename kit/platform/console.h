// The SysOp's terminal: where the local screen is drawn and the local keyboard
// read. GATKIT_CONSOLE names it: unset means the door's standard output when
// that is a terminal and not the caller's line; a path names a tty (a path
// that is not a terminal gets the drawing only, without a keyboard); "none"
// means no local display and no local keyboard (the screen model still runs).
#pragma once

#include <string>
#include <string_view>

namespace gk::platform {

// Opens the SysOp's terminal once. It is taken (raw keyboard, drawing) when
// first used, by which time the caller's line is known: a terminal that turns
// out to be the caller's line is left alone. The terminal is put back as it
// was when the program ends, however it ends. After release_console(), this
// takes it again and redraws everything.
void open_console();

// The end of the program: the last screen is drawn (even on a terminal not
// taken yet, so that a door that ends during start-up shows the SysOp why)
// and the terminal is put back for good.
void end_console();

// Draws the cells of the local screen that changed since the last draw, and
// sounds the bells rung since, on the SysOp's terminal and on every console
// attached on the socket.
void flush_console();

// For long output, at most 30 times a second: draws the cells that changed
// (flush_console()) and tells that the keyboards are due to be looked at.
// False between frames.
bool console_frame_due();

// Puts the SysOp's terminal back to normal mode (also for the DOS shell);
// open_console() takes it again and redraws everything.
void release_console();

// One local key without waiting: "" for none, one character, or character 0
// and the PC scan code for function keys, cursor keys and Alt with a letter.
// Keys of the SysOp's terminal come first, then those of a console attached
// on the socket (console_socket.h).
std::string poll_local_key();

// True when the last key poll_local_key() gave came from a console attached
// on the socket rather than the SysOp's terminal.
bool last_key_from_attached_console();

// The descriptor of the local keyboard, -1 when there is none.
int console_keyboard_fd();

// Takes in what the keyboard has sent, and tells the seconds until
// poll_local_key() has a key without any new input: 0 when one is ready, the
// rest of the short pause when an Esc may be a lone Esc, -1 when no key is on
// its way. A keyboard that has gone away is dropped here, so that waits do not
// keep waking for it.
double local_key_due();

// The bell on the SysOp's terminal (sounded with the next draw).
void beep();

// A line of CP437 the SysOp must read, put on the local screen when the door
// cannot start or ends through a failure: when no terminal shows that screen
// it goes to standard error too (as UTF-8), which the BBS keeps, unless
// standard error is the caller's line.
void copy_to_standard_error(std::string_view line);

}  // namespace gk::platform
