// A pseudo-terminal for end-to-end tests: the test holds the master side and
// plays the caller (or the SysOp's terminal); the program under test opens
// the slave side by its path. The slave is left in the terminal's normal
// (cooked) mode at 38400 bps, as hosts hand a caller's pty to a door.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace test {

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& slave_path() const { return slave_path_; }
    // The slave as this end holds it open, to hand it to a program as its
    // own descriptor (the program then shares its file status flags).
    int slave_fd() const { return slave_; }
    // The slave's settings now, and raw mode set as some hosts do themselves.
    termios settings() const;
    void make_raw();
    // The window size the program on the slave side reads (0 by 0 unless set).
    void set_window(int columns, int rows);

    // Bytes typed on this end.
    void send(std::string_view bytes);

    // Reads until `text` has arrived (searched in everything received since
    // the last take()) or `seconds` have passed; true when it arrived.
    bool wait_for(std::string_view text, double seconds = 5);

    // Reads whatever arrives within `seconds`.
    void drain(double seconds);

    // Everything received since the last take(), which empties it.
    const std::string& received() const { return received_; }
    std::string take();

    // Hangs up: closes this end, as a caller's modem dropping the line.
    void hang_up();

private:
    bool read_some(double seconds);

    int master_ = -1;
    int slave_ = -1;  // held open so the line stays up until hang_up()
    std::string slave_path_;
    std::string received_;
};

// The bytes with every ANSI escape sequence taken out.
std::string without_sequences(std::string_view bytes);

}  // namespace test
