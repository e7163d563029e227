#include "support/terminal_screen.h"

#include <vterm.h>

#include <vector>

#include "base/cp437.h"

namespace test {
namespace {

void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

VTermScreenCell cell_at(VTermScreen* screen, int row, int col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
    return cell;
}

// One cell as UTF-8; an empty cell is a blank.
std::string cell_text(const VTermScreenCell& cell) {
    if (cell.chars[0] == 0) return " ";
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) append_utf8(text, cell.chars[i]);
    return text;
}

int colour_number(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    return colour.indexed.idx % 8;
}

}  // namespace

TerminalScreen::TerminalScreen() : vterm_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_state_set_bold_highbright(vterm_obtain_state(vterm_), 0);
    vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() { vterm_free(vterm_); }

void TerminalScreen::feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

void TerminalScreen::feed_cp437(std::string_view bytes) {
    std::string utf8;
    for (char byte : bytes) {
        auto value = static_cast<uint8_t>(byte);
        if (value < 0x80) utf8 += byte;
        else utf8 += gk::cp437_glyph(value);
        if (utf8.size() >= 4 && utf8.compare(utf8.size() - 4, 4, "\x1b[2J") == 0) utf8 += "\x1b[H";
    }
    feed(utf8);
}

std::string TerminalScreen::cells(int row, int col, int length) const {
    std::string text;
    for (int c = col; c < col + length && c <= kCols; ++c) text += cell_text(cell_at(screen_, row, c));
    return text;
}

std::string TerminalScreen::row(int row) const {
    std::string text = cells(row, 1, kCols);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalScreen::text() const {
    std::string all;
    for (int r = 1; r <= kRows; ++r)
        if (std::string shown = row(r); !shown.empty()) all += shown + "\n";
    return all;
}

std::string TerminalScreen::dump() const {
    std::string all;
    for (int r = 1; r <= kRows; ++r) all += row(r) + "\n";
    return all;
}

int TerminalScreen::find_col(int row, const std::string& text) const {
    std::vector<std::string> shown;
    for (int col = 1; col <= kCols; ++col) shown.push_back(cells(row, col, 1));
    for (int col = 1; col <= kCols; ++col) {
        std::string here;
        for (int c = col; c <= kCols && here.size() < text.size(); ++c) here += shown[static_cast<std::size_t>(c - 1)];
        if (here == text) return col;
    }
    return 0;
}

int TerminalScreen::fore(int row, int col) const { return colour_number(cell_at(screen_, row, col).fg, true); }
int TerminalScreen::back(int row, int col) const { return colour_number(cell_at(screen_, row, col).bg, false); }

int TerminalScreen::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.row + 1;
}

int TerminalScreen::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.col + 1;
}

}  // namespace test
