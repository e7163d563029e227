/*
 * Runs bytes through a libvterm terminal and reads the resulting cells back as UTF-8. Rows and
 * columns count from 1 for callers but from 0 in libvterm, hence the ones subtracted for lookups
 * and added for the cursor. text() and dump() are built on row(), and both searches on cells(),
 * which keeps blanks so that columns stay in place.
 */
#include "support/terminal_screen.h"

#include <vterm.h>

#include "base/cp437.h"

namespace test {
namespace {

constexpr int kRows = 25, kCols = 80;

// Shifts bind tighter than |, so the marker bits join the already shifted code: U+00E9 becomes
// 0xC3 0xA9.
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

// The remainder folds bright colours onto their base, so index 9 reads as 1. A direct RGB colour
// gives -1, as the default does.
int colour_number(const VTermColor& colour, bool is_default) {
    if (is_default || !VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    return colour.indexed.idx % 8;
}

}  // namespace

TerminalScreen::TerminalScreen(Encoding encoding) : vterm_(vterm_new(kRows, kCols)), encoding_(encoding) {
    // The cp437 encoding needs UTF-8 input too, because feed() has converted its bytes by then.
    vterm_set_utf8(vterm_, encoding == Encoding::single_byte ? 0 : 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
}

// The screen belongs to the VTerm and goes with it.
TerminalScreen::~TerminalScreen() { vterm_free(vterm_); }

void TerminalScreen::feed(std::string_view bytes) {
    if (encoding_ != Encoding::cp437) {
        vterm_input_write(vterm_, bytes.data(), bytes.size());
        return;
    }
    std::string utf8;
    for (char byte : bytes) {
        // A plain char may be signed; an upper-half byte would then be negative and pass as below
        // 0x80.
        auto value = static_cast<uint8_t>(byte);
        if (value < 0x80) utf8 += byte;
        else utf8 += gk::cp437_glyph(value);
    }
    vterm_input_write(vterm_, utf8.data(), utf8.size());
}

std::string TerminalScreen::row(int row) const {
    std::string text;
    // Length of the text up to the last cell holding a character. Empty cells add a blank without
    // moving it, so the blanks after that cell are cut off at the end.
    std::size_t shown = 0;
    for (int col = 0; col < kCols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) append_utf8(text, cell.chars[i]);
        shown = text.size();
    }
    text.resize(shown);
    return text;
}

std::string TerminalScreen::text() const {
    std::string all;
    for (int r = 1; r <= kRows; ++r)
        if (std::string shown = row(r); !shown.empty()) all += shown + "\n";
    return all;
}

std::string TerminalScreen::cells(int row, int from_col, int to_col) const {
    std::string text;
    for (int col = from_col; col <= to_col && col <= kCols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
        // Takes only the first code point, leaving out combining marks, so that each cell gives
        // one character.
        append_utf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
    return text;
}

std::pair<int, int> TerminalScreen::find(std::string_view text) const {
    for (int r = 1; r <= kRows; ++r) {
        const std::string line = cells(r, 1, kCols);
        if (std::size_t at = line.find(text); at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

int TerminalScreen::find_col(int row, std::string_view text) const {
    for (int col = 1; col <= kCols; ++col) {
        std::string here;
        // Adds whole cells until there are as many bytes as in the text. The result therefore
        // counts cells even where a glyph takes several bytes.
        for (int c = col; c <= kCols && here.size() < text.size(); ++c) here += cells(row, c, c);
        if (here == text) return col;
    }
    return 0;
}

std::string TerminalScreen::dump() const {
    std::string all;
    for (int r = 1; r <= kRows; ++r) all += row(r) + "\n";
    return all;
}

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
