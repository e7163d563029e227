// CLR.SCRN: clears the caller's screen (escape "[2J" for a terminal with ANSI
// codes, a form feed for any other) and the local text window, rows 1 to 23;
// the status lines below it stay. The colour in force is sent again after.
// The clear takes the cursor home too (escape "[H"): ANSI.SYS and BBS
// terminals home it with the clear, xterm and the Linux console do not.
#include "comm/caller_output.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

extern "C" void CLR_SCRN() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    int16_t fore = usr.FORE_COLOR, back = usr.BACK_COLOR;
    if (usr.LOCAL_MODE == 0) {
        CHECK_CARRIER();
        if (usr.CARRIER_LOST == 0) {
            const std::string clear = usr.ANSI == 1 || usr.ANSI_CODES == 1 ? usr.CLS_S + usr.ESC_S + "[H" : usr.FF_S;
            gk::at_site(60185, [&] { gk::send_to_caller(clear); });
        }
    }
    if (usr.LOCAL_SCREEN == 0) return;
    gk::at_site(60185, [&] {
        var.WINDOW_BOTTOM = 23;
        int16_t white = 7, black = 0, attribute = 0, top = 1, left = 1, bottom = 23, right = 80, clear_all = 0;
        QATTR(white, black, attribute);
        QSCROLL(top, left, bottom, right, attribute, clear_all);
        auto& screen = gk::platform::local_screen();
        screen.move_cursor(1, 1);
        screen.set_cursor_visible(var.CURSOR_ON != 0);
    });
    GETCURSOR();
    usr.FORE_COLOR = fore;
    usr.BACK_COLOR = back;
    var.LAST_FORE_COLOR = -1;
    OUT_NCR();
    usr.SCRN_ROW = 0;
    usr.SCRN_COL = 0;
}
