// Routines other parts of the kit already call, in a first form until their
// own code is in place. Each is a weak definition: the real routine, once it
// is built, replaces it without a change here, and its entry is then removed.
#include "base/state.h"

#define PENDING extern "C" __attribute__((weak, visibility("default")))

// Without the SysOp console no local key is a SysOp key: KEY$ stays for the door.
PENDING void KEY_FUNCT() {}
// Without the status lines there are no time fields or pages to draw.
PENDING void DISPLAY_TIME_MEMORY() {}
PENDING void DISPLAY_2425() {}
// Without the status lines there is nothing to redraw: the text window gets
// its rows 1-23 back and the cursor goes to its top left corner.
PENDING void DISP2425() {
    gk::VAR.WINDOW_BOTTOM = 23;
    gk::VAR.CURSOR_ROW = 1;
    gk::VAR.CURSOR_COL = 1;
    RESTORECURSOR();
}
