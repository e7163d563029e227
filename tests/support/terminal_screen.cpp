#include "support/terminal_screen.h"

#include <vterm.h>

namespace test {
namespace {

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int colour_number(const VTermColor& colour, bool is_default) {
    if (is_default || !VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    return colour.indexed.idx % 8;
}

}  // namespace

TerminalScreen::TerminalScreen(Encoding encoding, int rows, int cols)
    : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(vt_)) {
    vterm_set_utf8(vt_, encoding == Encoding::utf8 ? 1 : 0);
    vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() { vterm_free(vt_); }

void TerminalScreen::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string TerminalScreen::cells(int row, int from_col, int to_col) const {
    std::string text;
    for (int col = from_col; col <= to_col && col <= cols_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
        append_utf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
    return text;
}

std::string TerminalScreen::row(int row) const {
    std::string text = cells(row, 1, cols_);
    return text.erase(text.find_last_not_of(' ') + 1);
}

std::string TerminalScreen::text() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) all += row(r) + "\n";
    return all;
}

std::pair<int, int> TerminalScreen::find(std::string_view text) const {
    for (int r = 1; r <= rows_; ++r) {
        const std::string line = cells(r, 1, cols_);
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

int TerminalScreen::fore(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return colour_number(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
}

int TerminalScreen::back(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return colour_number(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

}  // namespace test
