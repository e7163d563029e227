// What a caller's terminal shows of the bytes it received: an 80 x 25 UTF-8
// terminal (libvterm) read cell by cell, for tests of what a caller sees
// rather than which bytes carried it.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace test {

class TerminalScreen {
public:
    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void feed(std::string_view bytes);

    // Row `row` (from 1) as UTF-8, trailing blanks left out.
    std::string row(int row) const;
    // Every row that shows something, each followed by a line end.
    std::string text() const;

private:
    VTerm* vterm_;
    VTermScreen* screen_;
};

}  // namespace test
