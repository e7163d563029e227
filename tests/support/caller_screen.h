// The caller's terminal in end-to-end tests: the bytes the door sends to the
// caller, read as a CP437 terminal of 80 x 25 reads them (libvterm does the
// emulation), so tests look at cells, colours and the cursor rather than at
// the raw bytes.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace test {

class CallerScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    CallerScreen();
    ~CallerScreen();
    CallerScreen(const CallerScreen&) = delete;
    CallerScreen& operator=(const CallerScreen&) = delete;

    void feed(std::string_view cp437_bytes);

    // Rows and columns count from 1. Texts are UTF-8.
    std::string text(int row, int col, int length) const;
    std::string row_text(int row) const;  // without trailing blanks
    int find_col(int row, const std::string& text) const;  // column where text starts on the row, 0 if absent
    int fore(int row, int col) const;     // ANSI colour 0-7, -1 for the terminal's default
    int back(int row, int col) const;
    bool bold(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;

    // The whole screen, row by row, for failure messages.
    std::string dump() const;

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace test
