/*
 * Keeps an 80 x 25 model of a terminal screen. write() feeds the parser, which calls back into
 * print(), control(), escape() and sequence(); these change the cells, the cursor and the pen.
 * Cells are reached through at() by way of order_, so neighbouring rows on the screen need not be
 * neighbours in memory, and a run of cells must not pass the end of its row. The renderer asks
 * dirty() what changed, and mark_drawn() sets the new point of comparison.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace gk::platform {
namespace {

// ANSI colour order (red = 1, blue = 4) against the PC's (blue = 1, red = 4);
// the table is its own inverse.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kTabWidth = 8;

int clamp_row(int row) { return std::clamp(row, 1, Screen::kRows); }
int clamp_col(int col) { return std::clamp(col, 1, Screen::kCols); }

// The count of a cursor move: missing or 0 means 1.
int count_of(std::span<const int> params) { return params.empty() || params[0] == 0 ? 1 : params[0]; }

int param(std::span<const int> params, std::size_t i) { return i < params.size() ? params[i] : 0; }

// Cells are written sixteen, then eight at a time in loops of a fixed
// length, which the compiler turns into vector stores; the text is copied
// out first, so that the stores cannot be taken to change it.
template <std::size_t kChunk>
std::size_t put_text_chunks(Cell* to, std::string_view text, std::size_t from, uint8_t attr) {
    std::size_t i = from;
    for (; i + kChunk <= text.size(); i += kChunk) {
        uint8_t chunk[kChunk];
        std::memcpy(chunk, text.data() + i, kChunk);
        for (std::size_t k = 0; k < kChunk; ++k) to[i + k] = Cell{chunk[k], attr};
    }
    return i;
}

void put_text(Cell* to, std::string_view text, uint8_t attr) {
    // The eights pick up where the sixteens stopped, and single cells finish: 30 characters go as
    // 16, 8 and 6.
    std::size_t i = put_text_chunks<8>(to, text, put_text_chunks<16>(to, text, 0, attr), attr);
    for (; i < text.size(); ++i) to[i] = Cell{static_cast<uint8_t>(text[i]), attr};
}

// A chunk of blanks made once and copied along the row.
void put_blanks(Cell* to, int count, uint8_t attr) {
    constexpr int kChunk = 16;
    Cell chunk[kChunk];
    std::fill_n(chunk, kChunk, Cell{' ', attr});
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) std::memcpy(to + i, chunk, sizeof chunk);
    for (; i < count; ++i) to[i] = chunk[0];
}

}  // namespace

// order_ has no value of its own until reset() fills it, and at() reads it.
Screen::Screen() : parser_(*this) { reset(); }

void Screen::reset() {
    parser_.reset();
    static constexpr std::array<Row, kRows> kBlank{};
    rows_ = kBlank;
    std::iota(order_.begin(), order_.end(), 0);
    all_dirty_ = true;
    row_ = col_ = saved_row_ = saved_col_ = 1;
    wrap_pending_ = false;
    cursor_visible_ = false;
    pen_ = Pen{};
    attr_ = 0x07;
    bells_ = 0;
}

void Screen::write(std::string_view bytes) { parser_.feed(bytes); }

const Cell& Screen::cell(int row, int col) const {
    static const Cell kOffScreen{};
    if (row < 1 || row > kRows || col < 1 || col > kCols) return kOffScreen;
    return at(row, col);
}

void Screen::move_cursor(int row, int col) {
    row_ = clamp_row(row);
    col_ = clamp_col(col);
    wrap_pending_ = false;
}

bool Screen::dirty(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return false;
    // all_dirty_ is tested first because drawn_ is null until the first mark_drawn().
    return all_dirty_ || at(row, col) != (*drawn_)[index(row, col)];
}

void Screen::mark_drawn() {
    if (!drawn_) drawn_ = std::make_unique<std::array<Cell, kRows * kCols>>();
    // The copy is laid out in screen order, whatever order_ says, so a later scroll shows up as
    // changed cells.
    for (int row = 1; row <= kRows; ++row) std::memcpy(&(*drawn_)[index(row, 1)], &at(row, 1), sizeof(Row));
    all_dirty_ = false;
    bells_ = 0;
}


void Screen::blank(int row, int from_col, int to_col, uint8_t attr) {
    if (from_col <= to_col) put_blanks(&at(row, from_col), to_col - from_col + 1, attr);
}

void Screen::scroll_up(int top, int left, int bottom, int right, uint8_t attr, int lines) {
    top = clamp_row(top);
    bottom = clamp_row(bottom);
    left = clamp_col(left);
    right = clamp_col(right);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    if (left == 1 && right == kCols) {
        // Full-width rows move by their numbers alone. Scrolling rows 1 to 25 by one turns an
        // order_ of 0 to 24 into 1 to 24 and then 0; the old top row, still holding its text, is
        // now row 25 and needs the blanking below.
        std::rotate(order_.begin() + (top - 1), order_.begin() + (top - 1 + lines), order_.begin() + bottom);
    } else {
        // Working downwards reads each source row before it is overwritten.
        for (int row = top; row <= bottom - lines; ++row)
            std::copy_n(&at(row + lines, left), right - left + 1, &at(row, left));
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) blank(row, left, right, attr);
}

// Characters go where the cursor is. After column 80 the cursor stays there
// until the next character, which starts the next line: a line of 80
// characters and its line end take one row, as on the caller's terminal.
void Screen::print(std::string_view run) {
    // Each turn fills at most the rest of one row. From column 1, 85 characters put 80 on the row
    // and leave the wrap pending; the next turn starts a new line and puts 5 there, with the
    // cursor in column 6.
    while (!run.empty()) {
        if (wrap_pending_) {
            wrap_pending_ = false;
            col_ = 1;
            line_feed();
        }
        std::size_t count = std::min(run.size(), static_cast<std::size_t>(kCols - col_ + 1));
        put_text(&at(row_, col_), run.substr(0, count), attr_);
        run.remove_prefix(count);
        col_ += static_cast<int>(count);
        if (col_ > kCols) {
            col_ = kCols;
            wrap_pending_ = true;
        }
    }
}

void Screen::line_feed() {
    if (row_ < kRows) {
        ++row_;
    } else {
        scroll_up(1, 1, kRows, kCols, attr_, 1);
    }
}

void Screen::clear_home() {
    for (int row = 1; row <= kRows; ++row) blank(row, 1, kCols, attr_);
    move_cursor(1, 1);
}

void Screen::control(uint8_t byte) {
    // A bell moves nothing, so a pending wrap outlives it; other control bytes cancel it, which is
    // why CR and LF after column 80 move down one row and not two.
    if (byte != '\a') wrap_pending_ = false;
    switch (byte) {
        case '\a': ++bells_; break;
        case '\b': col_ = std::max(col_ - 1, 1); break;
        // Column 8 goes to 9 and column 9 to 17; from column 73 on, the 81 that results is cut to
        // 80.
        case '\t': col_ = std::min(((col_ - 1) / kTabWidth + 1) * kTabWidth + 1, kCols); break;
        case '\n': line_feed(); break;
        case '\f': clear_home(); break;
        case '\r': col_ = 1; break;
        default: break;
    }
}

void Screen::escape(uint8_t final_byte) {
    if (final_byte == '7') {
        saved_row_ = row_;
        saved_col_ = col_;
    } else if (final_byte == '8') {
        move_cursor(saved_row_, saved_col_);
    }
}

void Screen::sequence(uint8_t final_byte, std::span<const int> params) {
    switch (final_byte) {
        case 'H':
        // A missing or zero row or column means 1, so ESC[5H goes to row 5, column 1.
        case 'f': move_cursor(count_of(params), std::max(param(params, 1), 1)); break;
        case 'A': move_cursor(row_ - count_of(params), col_); break;
        case 'B': move_cursor(row_ + count_of(params), col_); break;
        case 'C': move_cursor(row_, col_ + count_of(params)); break;
        case 'D': move_cursor(row_, col_ - count_of(params)); break;
        case 'J': erase_in_display(param(params, 0)); break;
        case 'K': erase_in_line(param(params, 0)); break;
        case 'm': set_graphic_rendition(params); break;
        case 's': escape('7'); break;
        case 'u': escape('8'); break;
        default: break;
    }
}

void Screen::erase_in_display(int mode) {
    if (mode == 2) {
        clear_home();
    } else if (mode == 0) {
        erase_in_line(0);
        for (int row = row_ + 1; row <= kRows; ++row) blank(row, 1, kCols, attr_);
    } else if (mode == 1) {
        for (int row = 1; row < row_; ++row) blank(row, 1, kCols, attr_);
        erase_in_line(1);
    }
}

void Screen::erase_in_line(int mode) {
    // The cursor's own cell is erased in both partial modes, and the cursor stays put.
    if (mode == 0) blank(row_, col_, kCols, attr_);
    if (mode == 1) blank(row_, 1, col_, attr_);
    if (mode == 2) blank(row_, 1, kCols, attr_);
}

void Screen::set_graphic_rendition(std::span<const int> params) {
    static constexpr int kReset[] = {0};
    if (params.empty()) params = kReset;
    for (int p : params) {
        if (p == 0) pen_ = Pen{};
        else if (p == 1) pen_.bright = true;
        else if (p == 5) pen_.blink = true;
        else if (p == 7) pen_.reverse = true;
        else if (p >= 30 && p <= 37) pen_.fore = p - 30;
        else if (p >= 40 && p <= 47) pen_.back = p - 40;
    }
    // The attribute is made afresh from the whole pen, so reverse may come before or after the
    // colours. ESC[1;33;44m after a reset gives 6 and 1 from the table, hence 0x1E; with reverse
    // the two are swapped but the bright bit stays with the foreground, hence 0x69.
    int fore = kAnsiToPc[pen_.fore];
    int back = kAnsiToPc[pen_.back];
    if (pen_.reverse) std::swap(fore, back);
    attr_ = static_cast<uint8_t>(fore | (pen_.bright ? 0x08 : 0) | back << 4 | (pen_.blink ? 0x80 : 0));
}

// Never destroyed: the end of the program draws it last.
Screen& local_screen() {
    static Screen* screen = new Screen;
    return *screen;
}

}  // namespace gk::platform
