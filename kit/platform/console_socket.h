// The door's local console offered on a Unix-domain socket, one per node, so
// that a SysOp can reach the console of a door the BBS started in the
// background: `gatkit-console` lists the doors that offer one and attaches to
// one from any terminal. It comes in addition to the SysOp's terminal of
// console.h.
//
// GATKIT_CONSOLE_DIR names the directory of the sockets; unset means the
// user's runtime directory ($XDG_RUNTIME_DIR, else /run/user/UID) with
// "gatkit37" in it, else /tmp/gatkit37-UID; "none" offers no socket. The
// directory is made owner-only; a socket is owner-only too, and a peer whose
// user is neither the door's nor root is turned away. A socket is named
// "node<NODE>-<DOOR>.sock".
//
// On the socket, a console sends one byte first: 'L' asks for the door's
// description line and the end of the connection; 'A' attaches: the
// description line comes, then the whole screen, then its changes as a
// terminal draws them (CP437 as UTF-8). What an attached console sends after
// 'A' are DOS keys: a character, or character 0 and a scan code. Several may
// be attached; the one attached longest types, the others' keys are dropped.
// The door never waits for a console: one that falls too far behind in
// reading is dropped.
#pragma once

#include <poll.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace gk::platform {

// The directory GATKIT_CONSOLE_DIR names, or the default one; "" for none.
std::string console_socket_dir();

// The socket's file name for a node and a door, letters and digits kept.
std::string console_socket_name(const std::string& node, const std::string& door);

// Offers this door's console: makes the directory when missing, takes over a
// stale socket of a door that died, never a live one. `describe` gives the
// description line (node, door, caller, minutes left, whether its shared
// files are locked, its directory; separated by tabs).
// Returns "" when offered, else why not (the door goes on without it).
std::string offer_console_socket(const std::string& node, const std::string& door,
                                 std::function<std::string()> describe);

// The door's end: the attached consoles are let go, the socket closed and
// its file removed.
void withdraw_console_socket();

// Removes the socket's file only, with calls a signal handler may make (a
// fatal signal).
void remove_console_socket_file();

// Draws the screen's changes on every attached console, and sends them as
// far as each takes them without waiting. False when none is attached.
bool draw_on_attached_consoles(const Screen& screen);

// The next key from the console that types, "" for none. Takes in what it
// has sent, only while one is attached.
std::string attached_console_key();

// True while a key of the typing console waits to be taken.
bool attached_console_key_waiting();

// The descriptors the wait watches for the socket: the listening socket, and
// each console (for keys, and for room when output waits for it).
void add_console_socket_fds(std::vector<pollfd>& fds);

// After a wait, given the descriptors add_console_socket_fds() added as the
// wait left them: takes in new consoles and their requests, keys and
// hang-ups, and sends waiting output. Nothing is done when none of them woke.
void serve_console_socket(std::span<const pollfd> polled);

}  // namespace gk::platform
