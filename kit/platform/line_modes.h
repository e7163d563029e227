// What the door changes on a descriptor of the caller's line, kept so that
// the host gets it back as it left it: the file status flags (a descriptor
// the door was given is made non-blocking) and, on a tty, the termios
// settings (taken into raw mode for the door's whole run).
#pragma once

#include <termios.h>

namespace gk::platform {

class LineModes {
public:
    // Notes the descriptor's flags and settings; nothing is changed yet, so
    // that two descriptors of one open file (stdio on a tty) are both noted
    // as the host left them before either is changed. A descriptor of -1
    // notes nothing.
    explicit LineModes(int fd);

    // The descriptor non-blocking (when asked) and, on a tty, raw: no echo,
    // no line editing, no signal characters, no output translation, 8 bits
    // clean. Speed, character size, parity, stop bits and hardware flow
    // control stay as the host set them; software flow control stays only on
    // a serial port (a line with modem lines), where the host chose it.
    void take(bool non_blocking, bool modem_lines);

    // Everything noted goes back; safe to call more than once.
    void put_back();

private:
    int fd_;
    int flags_ = -1;
    bool tty_ = false;
    bool taken_ = false;
    termios host_{};
};

// The host's settings with the changes of raw mode.
termios raw_mode(termios host, bool keep_software_flow);

}  // namespace gk::platform
