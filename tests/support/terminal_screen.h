// A terminal's screen as a person sees it, read with libvterm: the bytes a
// program sent go in, the text and colours of its cells come out. The
// caller's terminal takes single bytes (CP437 text), the SysOp's UTF-8.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace test {

class TerminalScreen {
public:
    enum class Encoding { single_byte, utf8 };
    explicit TerminalScreen(Encoding encoding, int rows = 25, int cols = 80);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void feed(std::string_view bytes);

    // Rows and columns count from 1. Text as UTF-8, without trailing blanks.
    std::string row(int row) const;
    std::string cells(int row, int from_col, int to_col) const;
    // Every row, one a line.
    std::string text() const;
    // The row and column where `text` first appears, {0, 0} when nowhere.
    std::pair<int, int> find(std::string_view text) const;

    // ANSI colour number 0-7 of the cell's foreground and background; -1 for
    // the terminal's default.
    int fore(int row, int col) const;
    int back(int row, int col) const;

private:
    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace test
