// PRINT.MSG: shows a pending notice (a time warning) on a line of its own in
// blinking red with a bell, then gives both screens back their colour.
#include "core/error.h"
#include "core/state.h"

extern "C" __attribute__((visibility("default"))) void PRINT_MSG() {
    using namespace gk;
    if (VAR.MSG_PENDING != 1) return;
    at_site(60340, [] {
        int16_t fore = USR.FORE_COLOR, back = USR.BACK_COLOR;
        OUT_PUT();
        USR.FORE_COLOR = 1;
        USR.BELL = 1;
        USR.BLINK = 1;
        USR.OUT_TEXT_S = VAR.PENDING_MSG_S;
        COLOR_CHK();
        OUT_PUT();
        VAR.PENDING_MSG_S.clear();
        USR.FORE_COLOR = fore;
        USR.BACK_COLOR = back;
        VAR.LAST_FORE_COLOR = -1;
        USR.OUT_TEXT_S.clear();
        OUT_NCR();
        VAR.MSG_PENDING = 0;
    });
}
