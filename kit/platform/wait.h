// The one way the kit waits. Gathered output is flushed first; then the door
// sleeps in the operating system until a local key or a byte from the caller
// arrives, the caller's line changes, a hang-up or terminate signal arrives,
// a console on the socket attaches, sends or has room for its waiting output,
// a lone Esc's short pause is over, or `seconds` have passed.
#pragma once

namespace gk::platform {

// It returns at once while a local key or a caller's byte waits unread. A
// failed send to the caller's line raises 57, as the line's flush does.
void wait_for_event(double seconds);

// The same wait for a pause that serves only the SysOp's keys: bytes from the
// caller neither end it nor are taken, but the line hanging up does end it.
void wait_for_local_key(double seconds);

// Sends the output gathered for both screens, as every wait does first: the
// caller's part may raise 57, keeping what it could not send. True when there
// was output for the caller to send.
bool send_gathered();

// True once SIGHUP or SIGTERM arrived: the kit treats it as carrier loss.
bool hangup_signalled();

// From now on SIGHUP and SIGTERM are noted (and wake a wait) instead of
// ending the program at once. The console and the first wait call it.
void catch_hangup_signals();

}  // namespace gk::platform
