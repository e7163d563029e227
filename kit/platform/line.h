// The caller's line. "COM1:" and "COM2:" are the lines named by GATKIT_COM1
// and GATKIT_COM2 (defaults /dev/ttyS0 and /dev/ttyS1): a tty device path
// (serial port or pty), "stdio" (the door's own standard input and output),
// "fd:N" (an inherited descriptor, such as a socket the BBS accepted), or
// "tcp:HOST:PORT" (a connection the door makes to a host that listens for it).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace gk::platform {

// The character settings of a line, as the UART's line control and divisor
// latch show them.
struct LineSettings {
    int speed = 115200;  // bits per second; 0 on a tty set to hang up (B0)
    int data_bits = 8;   // 5 to 8
    bool parity = false;
    bool even_parity = false;
    bool two_stop_bits = false;
    bool operator==(const LineSettings&) const = default;
};

// The caller's terminal window, 0 by 0 while the line has not been told it.
struct WindowSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const WindowSize&) const = default;
};

class Line {
public:
    virtual ~Line() = default;

    // Bytes are gathered and sent as they are (CP437) by flush(), which never
    // blocks the door forever on a stalled peer: when the peer takes nothing
    // for a few seconds, flush raises 57 and keeps what it could not send.
    // write() flushes what had gathered before when much has, and only then
    // takes the new bytes, so a write that raised may simply be run again.
    // Once the other end has hung up, bytes are thrown away.
    virtual void write(std::string_view bytes) = 0;
    // The pieces one after the other, taken as one write: nothing of them is
    // taken when the flush before them raises.
    virtual void write_pieces(std::span<const std::string_view> pieces);
    virtual void flush() = 0;
    // Bytes written and not sent yet.
    virtual std::size_t gathered() const = 0;

    // Received bytes waiting, and one of them (-1 when none).
    virtual int waiting() = 0;
    virtual int read_byte() = 0;
    // Received bytes already taken from the other end and not read yet,
    // counted without asking the other end for more.
    virtual int taken() const = 0;

    // Modem status. A line without modem lines (pty, socket, stdio) has
    // clear-to-send always on and carrier while the other end is connected.
    // A change shows within a few milliseconds.
    virtual bool has_modem_lines() const = 0;
    virtual bool carrier() = 0;
    virtual bool clear_to_send() = 0;

    // Dropping DTR hangs up a line without modem lines.
    virtual void set_dtr(bool on) = 0;

    // For waiting on the line; -1 when there is nothing to wait on.
    virtual int fd() const = 0;
    // What the wait's poll of fd() found (it asks for POLLRDHUP, and for
    // POLLIN when it waits for the caller): a line without modem lines takes
    // an answer that shows no hang-up as its carrier check.
    virtual void polled(short revents) { (void)revents; }

    // A tty keeps its settings in termios (a speed between the standard ones
    // is set as the next lower one; a refusal raises 57). A line without them
    // (a socket, a pipe) reports 115200 bps, 8 data bits, no parity and one
    // stop bit, and setting them changes nothing.
    virtual LineSettings settings() const;
    virtual void set_settings(const LineSettings& settings);

    // The window size the caller's terminal reported (a telnet client does).
    virtual WindowSize window_size() const { return {}; }
};

// What GATKIT_COM1 or GATKIT_COM2 names for port '1' or '2'; empty when unset.
std::string configured_line(char port);

// Opens the line a COM name stands for ("COM1", "COM1:" or "COM2:",
// optionally followed by the port settings, which stay as the BBS made
// them). A socket speaks telnet (line_filters.h). A line that cannot be
// opened (a host that cannot be reached included) raises 68.
std::unique_ptr<Line> open_line(std::string_view com_name);

// The line a host named in its drop file for the caller's port ("fd:N" for
// the socket it handed over, "stdio"), used in place of GATKIT_COM1 or
// GATKIT_COM2; empty (the default) leaves the port to those.
void name_caller_line(std::string setting);

// The caller's line of this door, or nullptr while none is open. Replacing or
// dropping a line sends what it had gathered.
Line* caller_line();
void set_caller_line(std::unique_ptr<Line> line);

// Counts the lines set_caller_line() has put in place, so that what the kit
// keeps about the caller's line (the column its cursor is in) starts afresh
// with a new line.
unsigned caller_line_generation();

}  // namespace gk::platform
