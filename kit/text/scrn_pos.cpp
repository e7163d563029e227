// SCRN.POS: starts the next output at SCRN.ROW, SCRN.COL (rows 1-23, columns
// 1-79; rows 24 and 25 hold the status lines) on both screens, once.
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

extern "C" void SCRN_POS() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    if (usr.SCRN_COL < 1 || usr.SCRN_COL > 79 || usr.SCRN_ROW < 1 || usr.SCRN_ROW > 23) return;
    gk::at_site(60450, [&] {
        auto& screen = gk::platform::local_screen();
        screen.move_cursor(usr.SCRN_ROW, usr.SCRN_COL);
        screen.set_cursor_visible(var.CURSOR_ON != 0);
        var.POS_COL = usr.SCRN_COL;
        GETCURSOR();
        std::string position = usr.ESC_S + "[" + std::to_string(usr.SCRN_ROW) + ";" + std::to_string(usr.SCRN_COL) + "H";
        usr.SCRN_ROW = static_cast<int16_t>(-usr.SCRN_ROW);
        usr.SCRN_COL = static_cast<int16_t>(-usr.SCRN_COL);
        usr.TAB_COL = 0;
        var.REMOTE_CODES_S.insert(0, position);
        var.LOCAL_CODES_S.insert(0, position);
    });
}
