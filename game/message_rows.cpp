#include "message_rows.h"

#include <gatkit37/gatkit37.h>

#include "game_state.h"
#include "screen_text.h"

namespace zilcho {

void complain(const std::string& text, std::optional<int16_t> colour) {
    if (game().message_shown) clear_message_rows();
    centred_piece(19, text, colour.value_or(GATEKIT_USR.FORE_COLOR));
    game().message_shown = true;
}

void clear_message_rows() {
    int16_t row = 0, col = 0, page = 0;
    QGETCURS(row, col, page);
    centred_piece(19, std::string(50, ' '), kDefault);
    centred_piece(20, std::string(30, ' '), kDefault);
    centred_piece(21, std::string(30, ' '), kDefault);
    place(row, col);
    piece("", kDefault);
    game().message_shown = false;
    GATEKIT_USR.FORE_COLOR = kCyan;
}

}  // namespace zilcho
