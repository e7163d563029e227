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
// 'A' are DOS keys: a character, or character 0 and a scan code; and, at
// once and whenever its terminal's size changes, character 0, kWindowSize
// and the rows and columns (two bytes each, high byte first). Several may be
// attached; the one attached longest types, the others' keys are dropped.
// The door never waits for a console: one that falls too far behind in
// reading is dropped.
//
// The DOS shell of the console that types (F5 pressed there) runs on a
// pseudo-terminal that the door relays: the door sends 0 and kShellBegins,
// then the shell's output as it comes; the console sends the bytes its
// terminal makes, unchanged. In both directions 0 0 stands for a zero byte
// meanwhile. When the shell has ended the door sends 0 and kShellEnds and
// draws the whole screen again; the console answers 0 and kBackToKeys, after
// which it sends DOS keys again (what it sent before that is dropped).
#pragma once

#include <poll.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace gk::platform {

// The second byte of a control on the socket, after character 0: values no
// scan code has.
inline constexpr char kShellBegins = '\xF0', kShellEnds = '\xF1', kWindowSize = '\xF2', kBackToKeys = '\xF3';

// The directory GATKIT_CONSOLE_DIR names, or the default one; "" for none.
std::string console_socket_dir();

// For root, who may reach every user's doors: each user's default directory
// (/run/user/UID/gatkit37, /tmp/gatkit37-UID) that is there and is that
// user's own, closed to everybody else, as the user's doors make it.
std::vector<std::string> every_users_socket_dirs();

// The socket's file name for a node and a door, letters and digits kept.
std::string console_socket_name(const std::string& node, const std::string& door);

// Offers this door's console: makes the directory when missing, takes over a
// stale socket of a door that died, never a live one. `describe` gives the
// description line (node, door, caller, minutes left, whether its shared
// files are locked, its directory; separated by tabs).
// Returns "" when offered, else why not (the door goes on without it).
std::string offer_console_socket(const std::string& node, const std::string& door,
                                 std::function<std::string()> describe);

// Start-up's offer: kept until the door's first output has gone to the
// caller or the door first waits, whichever comes first, so that the
// caller's first screen does not wait for the socket's files. A socket that
// cannot be offered then is reported on standard error; the door goes on.
void offer_console_socket_later(const std::string& node, const std::string& door,
                                std::function<std::string()> describe);

// Makes the offer kept by offer_console_socket_later(), if one is kept.
void make_kept_console_socket_offer();

// The door's end: an offer still kept is dropped, the attached consoles are
// let go, the socket closed and its file removed.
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

// True while a console is attached that types.
bool typing_console_attached();

// Relays the shell running on the pseudo-terminal `master` to the console
// that types, until the shell ends (`shell_ended` becomes readable) or the
// console goes away. The console's window size is the pseudo-terminal's
// from the start. Other consoles are not served meanwhile.
void relay_shell_to_typing_console(int master, int shell_ended);

// The descriptors the wait watches for the socket: the listening socket, and
// each console (for keys, and for room when output waits for it).
void add_console_socket_fds(std::vector<pollfd>& fds);

// After a wait, given the descriptors add_console_socket_fds() added as the
// wait left them: takes in new consoles and their requests, keys and
// hang-ups, and sends waiting output. Nothing is done when none of them woke.
void serve_console_socket(std::span<const pollfd> polled);

}  // namespace gk::platform
