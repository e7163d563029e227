// The SysOp's local screen as the kit sees it: 80 x 25 character cells (a
// CP437 byte and a PC attribute each) and a cursor, driven by the ANSI
// sequences the kit writes to the console. The BIOS-style services (cursor,
// scrolling a window, reading a cell) work on this model; the renderer draws
// it on the SysOp's terminal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/ansi_parser.h"

namespace gk::platform {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class Screen : private AnsiParser::Handler {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Text and ANSI sequences as written to the console device: cursor
    // position (ESC[row;colH or f), moves (A, B, C, D), save and restore
    // (ESC[s, ESC[u, ESC 7, ESC 8), clearing (ESC[2J, FF, ESC[J, ESC[K), SGR
    // 0, 1, 5, 7, 30-37 and 40-47, CR, LF, BS, TAB and BEL. A character
    // written in column 80 leaves the cursor there, and the next character
    // goes on at the start of the next line, as the caller's terminal does;
    // a line feed on row 25 scrolls the whole screen. Anything else is
    // swallowed.
    void write(std::string_view bytes);

    // Rows and columns count from 1; a cell off the screen reads as a blank.
    const Cell& cell(int row, int col) const;
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    // Places the cursor, kept on the screen (a pending wrap is cancelled).
    void move_cursor(int row, int col);
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    // Scrolls the window up by `lines`, blanking freed lines with `attr`;
    // 0 lines, or as many as the window has, blanks the whole window. The
    // window is clipped to the screen; the cursor stays where it is.
    void scroll_up(int top, int left, int bottom, int right, uint8_t attr, int lines);

    // The attribute the next character is written in.
    uint8_t attribute() const { return attr_; }

    // Bells rung since the last mark_drawn() (the renderer sounds them).
    int bells() const { return bells_; }

    // Cells that differ from what they were at the last mark_drawn(), for
    // the renderer.
    bool dirty(int row, int col) const;
    void mark_drawn();

    // Blank screen, white on black, cursor hidden at row 1, column 1; every
    // cell changed.
    void reset();

private:
    // The colour state that SGR sets; attr_ is made from it.
    struct Pen {
        int fore = 7, back = 0;  // ANSI colour numbers
        bool bright = false, blink = false, reverse = false;
    };

    void print(std::string_view run) override;
    void control(uint8_t byte) override;
    void escape(uint8_t final_byte) override;
    void sequence(uint8_t final_byte, std::span<const int> params) override;

    void set_graphic_rendition(std::span<const int> params);
    void erase_in_display(int mode);
    void erase_in_line(int mode);
    void blank(int row, int from_col, int to_col, uint8_t attr);
    void line_feed();
    void clear_home();
    Cell& at(int row, int col) { return rows_[order_[row - 1]][col - 1]; }
    const Cell& at(int row, int col) const { return rows_[order_[row - 1]][col - 1]; }
    static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }

    using Row = std::array<Cell, kCols>;

    AnsiParser parser_;
    // The rows are kept in a ring: order_[r - 1] is the row of rows_ shown
    // as row r, so scrolling the full width moves row numbers, not cells.
    std::array<Row, kRows> rows_;
    std::array<uint8_t, kRows> order_;
    // The screen as last drawn, row by row (made at the first drawing: a door
    // with no SysOp's screen never needs it), and whether it must be drawn
    // afresh.
    std::unique_ptr<std::array<Cell, kRows * kCols>> drawn_;
    bool all_dirty_ = true;
    int row_ = 1, col_ = 1;
    // Column 80 was written last: the next character starts a new line.
    // Anything that places the cursor cancels it.
    bool wrap_pending_ = false;
    int saved_row_ = 1, saved_col_ = 1;
    bool cursor_visible_ = false;
    Pen pen_;
    uint8_t attr_ = 0x07;
    int bells_ = 0;
};

// The door's local screen.
Screen& local_screen();

}  // namespace gk::platform
