/*
 * Turns the changed cells of a Screen into ANSI sequences appended to a string. The renderer
 * remembers the position, attribute and cursor state it last gave the terminal and leaves out what
 * is already so. After forget_terminal() none of that counts as known, and the next drawing covers
 * the whole screen.
 */
#include "platform/screen_renderer.h"

#include "base/cp437.h"

namespace gk::platform {
namespace {

constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void ScreenRenderer::forget_terminal() {
    row_ = col_ = attr_ = cursor_shown_ = kUnknown;
    redraw_all_ = true;
}

void ScreenRenderer::take_terminal(std::string& out) {
    out += "\x1b[?7l\x1b[0m\x1b[2J";
    forget_terminal();
}

void ScreenRenderer::give_back_terminal(const Screen& screen, std::string& out) {
    out += "\x1b[" + std::to_string(screen.cursor_row()) + ';' + std::to_string(screen.cursor_col()) + 'H';
    // Auto-wrap goes back on and the cursor is shown, even if the screen had it hidden.
    out += "\x1b[0m\x1b[?7h\x1b[?25h";
}

void ScreenRenderer::move_to(int row, int col, std::string& out) {
    if (row == row_ && col == col_) return;
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
    row_ = row;
    col_ = col;
}

void ScreenRenderer::use_attribute(uint8_t attr, std::string& out) {
    if (attr == attr_) return;
    // Starting from 0 drops the old bold and blink, which colour codes alone would leave on. 0x1E
    // goes out as ESC[0;1;33;44m.
    out += "\x1b[0";
    if (attr & 0x08) out += ";1";
    if (attr & 0x80) out += ";5";
    out += ";3";
    out += static_cast<char>('0' + kPcToAnsi[attr & 7]);
    out += ";4";
    out += static_cast<char>('0' + kPcToAnsi[(attr >> 4) & 7]);
    out += 'm';
    attr_ = attr;
}

void ScreenRenderer::draw(Screen& screen, std::string& out) {
    draw_changes(screen, out);
    // Marking comes last, as it clears the changes and bells that drawing reads.
    screen.mark_drawn();
}

void ScreenRenderer::draw_changes(const Screen& screen, std::string& out, bool bells) {
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= Screen::kCols; ++col) {
            if (!redraw_all_ && !screen.dirty(row, col)) continue;
            const Cell& cell = screen.cell(row, col);
            // Neighbouring changed cells need no cursor sequence, since col_ already moved on with
            // the last glyph.
            move_to(row, col, out);
            use_attribute(cell.attr, out);
            out += cp437_glyph(cell.ch);
            // Auto-wrap is off, so the last column keeps the cursor; say
            // nothing about where it is rather than trust that.
            col_ = col < Screen::kCols ? col + 1 : kUnknown;
        }
    }
    redraw_all_ = false;
    if (bells) out.append(static_cast<std::size_t>(screen.bells()), '\a');

    bool shown = screen.cursor_visible();
    // A hidden cursor is left wherever drawing ended.
    if (shown) move_to(screen.cursor_row(), screen.cursor_col(), out);
    if (cursor_shown_ != static_cast<int>(shown)) out += shown ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = shown;
}

}  // namespace gk::platform
