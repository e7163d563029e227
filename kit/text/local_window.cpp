// The local text window: rows 1 to WINDOW.BOTTOM of the local screen, kept
// above the two status lines, and the recorded local cursor.
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

namespace {

void place_cursor(int16_t row, int16_t col, bool visible) {
    auto& screen = gk::platform::local_screen();
    screen.move_cursor(row, col);
    screen.set_cursor_visible(visible);
}

// Blanks (0 lines) or scrolls up rows 1 to `bottom`, all 80 columns, white on black.
void scroll_window(int16_t bottom, int16_t lines) {
    int16_t white = 7, black = 0, attribute = 0, top = 1, left = 1, right = 80;
    QATTR(white, black, attribute);
    QSCROLL(top, left, bottom, right, attribute, lines);
}

}  // namespace

extern "C" void GETCURSOR() {
    gk::at_site(60249, [] { QGETCURS(gk::VAR.CURSOR_ROW, gk::VAR.CURSOR_COL, gk::VAR.VIDEO_MODE); });
}

extern "C" void RESTORECURSOR() {
    gk::at_site(60252, [] { place_cursor(gk::VAR.CURSOR_ROW, gk::VAR.CURSOR_COL, gk::VAR.CURSOR_ON != 0); });
    GETCURSOR();
}

extern "C" void CHECKSCROLL() {
    GETCURSOR();
    auto& var = gk::VAR;
    if (var.CURSOR_ROW <= var.WINDOW_BOTTOM) return;
    gk::at_site(60173, [&] {
        scroll_window(var.WINDOW_BOTTOM, 1);
        place_cursor(var.WINDOW_BOTTOM, 1, gk::USR.LOCAL_SCREEN == 1 && var.CURSOR_ON != 0);
    });
    GETCURSOR();
}

extern "C" void CLR_FULLSCRN() {
    if (gk::USR.LOCAL_SCREEN == 0) return;
    gk::at_site(60355, [] {
        gk::VAR.WINDOW_BOTTOM = 25;
        scroll_window(25, 0);
    });
    GETCURSOR();
    RESTORECURSOR();
    DISP2425();
}
