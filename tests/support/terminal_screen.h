// What a terminal shows of the bytes it received: an 80 x 25 terminal
// (libvterm) read cell by cell, for tests of what a caller or the SysOp sees
// rather than which bytes carried it. A UTF-8 terminal by default; the
// caller's terminal of a CP437 door takes single bytes, or shows the upper
// half as its glyphs (cp437). Clearing the screen leaves the cursor where it
// was, as on xterm and the Linux console.
#pragma once

#include <string>
#include <string_view>
#include <utility>

struct VTerm;
struct VTermScreen;

namespace test {

class TerminalScreen {
public:
    enum class Encoding { utf8, single_byte, cp437 };
    explicit TerminalScreen(Encoding encoding = Encoding::utf8);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void feed(std::string_view bytes);

    // Row `row` (from 1) as UTF-8, trailing blanks left out.
    std::string row(int row) const;
    // Every row that shows something, each followed by a line end.
    std::string text() const;

    // Columns from..to of a row (from 1), one character each, as UTF-8.
    std::string cells(int row, int from_col, int to_col) const;
    // The row and column where `text` first appears, {0, 0} when nowhere.
    std::pair<int, int> find(std::string_view text) const;

    // `length` cells from a column; the column where `text` starts on a row
    // (0 when it is not there).
    std::string text_at(int row, int col, int length) const { return cells(row, col, col + length - 1); }
    int find_col(int row, std::string_view text) const;
    // Every row, blank ones too, for failure messages.
    std::string dump() const;

    // ANSI colour number 0-7 of a cell's foreground and background; -1 for
    // the terminal's default.
    int fore(int row, int col) const;
    int back(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;

private:
    VTerm* vterm_;
    VTermScreen* screen_;
    Encoding encoding_;
};

}  // namespace test
