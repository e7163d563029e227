/*
 * Runs the door's bytes through a libvterm screen and reads the result back. feed() is the way in;
 * the const methods only query the emulator, so what they report is the state after the last feed.
 * Rows and columns count from 1 here and from 0 in libvterm, which cell_at() and the two cursor
 * methods bridge.
 */
#include "support/caller_screen.h"

#include <vterm.h>

#include <vector>

#include "base/cp437.h"

namespace test {
namespace {

// The code must be at most 0xFFFF, the most that three bytes hold. Example: 0x2588 becomes E2 96
// 88.
std::string utf8_of(uint32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

VTermScreenCell cell_at(VTermScreen* screen, int row, int col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
    return cell;
}

int colour_number(const VTermColor& colour, bool foreground) {
    // Default is a flag beside the colour's type, so it is tested first; a default colour stored
    // as RGB would otherwise come out as -2, the answer for colours outside the palette.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -2;
    // Folds the bright half of the palette onto 0-7: index 9 gives 1.
    return colour.indexed.idx % 8;
}

}  // namespace

CallerScreen::CallerScreen() : vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Keeps bold from turning colours 0-7 into 8-15; bold() reads it from the cell's attribute
    // instead.
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 0);
    vterm_screen_reset(screen_, 1);
}

CallerScreen::~CallerScreen() { vterm_free(vt_); }

// CP437 above 127 becomes the glyph's UTF-8; control bytes and escape
// sequences stay as they are, except that clearing the screen also homes the
// cursor, as on the ANSI terminals callers use.
void CallerScreen::feed(std::string_view cp437_bytes) {
    std::string utf8;
    for (char byte : cp437_bytes) {
        auto value = static_cast<uint8_t>(byte);
        if (value < 0x80) utf8 += byte;
        else utf8 += gk::cp437_glyph(value);
        // Tested after each byte, so the homing goes in right behind the clear and before any text
        // that follows it.
        if (utf8.size() >= 4 && utf8.compare(utf8.size() - 4, 4, "\x1b[2J") == 0) utf8 += "\x1b[H";
    }
    vterm_input_write(vt_, utf8.data(), utf8.size());
}

std::string CallerScreen::text(int row, int col, int length) const {
    std::string text;
    for (int c = col; c < col + length && c <= kCols; ++c) {
        VTermScreenCell cell = cell_at(screen_, row, c);
        // A cell never written holds 0; a space in its place keeps later columns aligned.
        text += cell.chars[0] == 0 ? " " : utf8_of(cell.chars[0]);
    }
    return text;
}

std::string CallerScreen::row_text(int row) const {
    std::string all = text(row, 1, kCols);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    all.erase(all.find_last_not_of(' ') + 1);
    return all;
}

int CallerScreen::find_col(int row, const std::string& text) const {
    // One string a cell, because a byte offset in UTF-8 text is not a column. An empty text
    // matches at column 1.
    std::vector<std::string> cells;
    for (int col = 1; col <= kCols; ++col) cells.push_back(this->text(row, col, 1));
    for (int col = 1; col <= kCols; ++col) {
        std::string here;
        for (int c = col; c <= kCols && here.size() < text.size(); ++c) here += cells[static_cast<std::size_t>(c - 1)];
        if (here == text) return col;
    }
    return 0;
}

int CallerScreen::fore(int row, int col) const { return colour_number(cell_at(screen_, row, col).fg, true); }
int CallerScreen::back(int row, int col) const { return colour_number(cell_at(screen_, row, col).bg, false); }
bool CallerScreen::bold(int row, int col) const { return cell_at(screen_, row, col).attrs.bold; }

int CallerScreen::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int CallerScreen::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

std::string CallerScreen::dump() const {
    std::string all;
    for (int row = 1; row <= kRows; ++row) all += row_text(row) + "\n";
    return all;
}

}  // namespace test
