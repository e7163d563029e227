/*
 * Places text on the local screen's status lines through the shared VAR.STATUS_ fields, and shapes
 * text to a width.
 */
#include "sysop/status_field.h"

#include <cmath>

#include "base/state.h"
#include "platform/screen.h"

namespace gk::sysop {

void put_field(int row, int col, std::string text) {
    // Column 74 leaves room for 6 characters, 74 to 79. col must not pass 80, since the difference
    // becomes unsigned.
    const std::size_t room = static_cast<std::size_t>(80 - col);
    if (text.size() > room) text.resize(room);
    platform::local_screen().move_cursor(row, col);
    VAR.STATUS_TEXT_S = std::move(text);
    OUT_NCR_2425();
}

void put_field_in(const std::string& codes, int row, int col, std::string text) {
    const std::string normal = VAR.STATUS_CODES_S;
    VAR.STATUS_CODES_S = codes;
    put_field(row, col, std::move(text));
    VAR.STATUS_CODES_S = normal;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Longer text comes back uncut.
std::string right_aligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

// 5 gives 3, and -5 gives -2.
int half_rounded(int n) { return static_cast<int>(std::floor(n * 0.5 + 0.5)); }

}  // namespace gk::sysop
