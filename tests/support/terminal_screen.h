// What a caller's terminal shows of the bytes it received: an 80 x 25
// terminal (libvterm) read cell by cell, colours and cursor included, for
// tests of what a caller sees rather than which bytes carried it. The bytes
// are UTF-8 (the SysOp's terminal) or CP437 (a caller's line).
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace test {

class TerminalScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void feed(std::string_view bytes);
    // CP437 bytes as the ANSI terminals callers use read them: the upper half
    // as its glyphs, and clearing the screen also homes the cursor.
    void feed_cp437(std::string_view bytes);

    // Rows and columns count from 1; texts are UTF-8.
    // Row `row` as UTF-8, trailing blanks left out.
    std::string row(int row) const;
    // Every row that shows something, each followed by a line end.
    std::string text() const;
    // Every row, blank ones too, for failure messages.
    std::string dump() const;
    // `length` cells from the row and column.
    std::string cells(int row, int col, int length) const;
    // The column where `text` starts on the row; 0 when it is not there.
    int find_col(int row, const std::string& text) const;
    int fore(int row, int col) const;  // ANSI colour 0-7, -1 for the terminal's default
    int back(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;

private:
    VTerm* vterm_;
    VTermScreen* screen_;
};

}  // namespace test
