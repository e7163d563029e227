// The SysOp's local screen as the kit sees it: 80 x 25 character cells (a
// CP437 byte and a PC attribute each) and a cursor, driven by the ANSI
// sequences the kit writes to the console. The BIOS-style services (cursor,
// scrolling a window, reading a cell) work on this model; the renderer draws
// it on the SysOp's terminal.
#pragma once

#include <cstdint>
#include <string_view>

namespace gk::platform {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    Screen();

    // Text and ANSI sequences (cursor position, clear screen, SGR colours,
    // CR, LF, BS, BEL, FF), as written to the console device.
    void write(std::string_view bytes);

    // Rows and columns count from 1.
    const Cell& cell(int row, int col) const;
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    void move_cursor(int row, int col);
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    // Scrolls the window up by `lines`, blanking freed lines with `attr`;
    // 0 lines blanks the whole window.
    void scroll_up(int top, int left, int bottom, int right, uint8_t attr, int lines);

    // The attribute the next character is written in.
    uint8_t attribute() const { return attr_; }

    // Bells rung since the screen was made (the renderer sounds them).
    int bells() const { return bells_; }

    // Cells changed since the last mark_drawn(), for the renderer.
    bool dirty(int row, int col) const;
    void mark_drawn();

    void reset();

private:
    // (members are the implementation's)
    int row_ = 1, col_ = 1;
    bool cursor_visible_ = false;
    uint8_t attr_ = 0x07;
    int bells_ = 0;
};

// The door's local screen.
Screen& local_screen();

}  // namespace gk::platform
