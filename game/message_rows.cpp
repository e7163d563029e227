#include "message_rows.h"

#include <gatkit37/gatkit37.h>

#include "game_state.h"
#include "screen_text.h"

namespace zilcho {

namespace {

constexpr int16_t kFirstRow = 19, kLastRow = 21;

// A whole row blanked (79 columns, so that no terminal wraps).
void blank_row(int16_t row) {
    place(row, 1);
    piece(std::string(79, ' '), kDefault);
}

}  // namespace

void complain(const std::string& text, std::optional<int16_t> colour) {
    if (plain_caller()) {
        line("", kDefault);
        centred_line(kFirstRow, text, colour.value_or(kDefault));
    } else {
        // The hint the complaint replaces is blanked whole, not only where
        // the complaint covers it.
        if (game().message_shown) clear_message_rows();
        else blank_row(kFirstRow);
        centred_piece(kFirstRow, text, colour.value_or(GATEKIT_USR.FORE_COLOR));
    }
    game().message_shown = true;
}

void clear_message_rows() {
    if (plain_caller()) {
        game().message_shown = false;
        return;
    }
    int16_t row = 0, col = 0, page = 0;
    QGETCURS(row, col, page);
    for (int16_t message_row = kFirstRow; message_row <= kLastRow; ++message_row) blank_row(message_row);
    place(row, col);
    piece("", kDefault);
    game().message_shown = false;
    GATEKIT_USR.FORE_COLOR = kCyan;
}

}  // namespace zilcho
