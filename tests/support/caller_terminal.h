// A scripted caller for end-to-end tests: the caller's end of a pty (as
// support/pty.h leaves it for the door) with the caller's screen behind it. Everything received is kept as it came, for checks of
// the bytes themselves and for pictures of the screen.
#pragma once

#include <functional>
#include <string>

#include "support/terminal_screen.h"
#include "support/pty.h"

namespace test {

class CallerTerminal {
public:

    const std::string& line_path() const { return line_.slave_path(); }
    // The door's end of the line, held open here, to hand to a door as its
    // standard input and output, as a host that runs it on a pty does.
    int line_fd() const { return line_.slave_fd(); }
    const TerminalScreen& screen() const { return screen_; }
    const std::string& bytes() const { return bytes_; }

    void type(const std::string& keys) { line_.send(keys); }

    // Reads the line until the screen satisfies `shown` or `seconds` pass.
    bool wait_until(const std::function<bool(const TerminalScreen&)>& shown, double seconds = 5);

    // Reads the line until `text` stands at the row and column.
    bool wait_for_text(int row, int col, const std::string& text, double seconds = 5);

    // Reads the line until nothing more comes for `quiet` seconds.
    void settle(double quiet = 0.3);

    void hang_up() { line_.hang_up(); }

private:
    void read_for(double seconds);

    Pty line_;
    TerminalScreen screen_{TerminalScreen::Encoding::cp437};
    std::string bytes_;
};

}  // namespace test
