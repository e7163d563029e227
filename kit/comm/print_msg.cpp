// PRINT.MSG: shows a pending notice (a time warning) on a line of its own in
// blinking red with a bell, then gives both screens back their colour.
//
// The notice is shown in the middle of a poll, with the key of that poll in
// KEY$. Its lines poll the SysOp's keyboard into KEY$ as every line does (a
// key found there waits in TYPE.AHEAD$), so KEY$ is put back afterwards and
// the key being handled is neither lost nor taken twice.
#include "base/error.h"
#include "base/state.h"

extern "C" __attribute__((visibility("default"))) void PRINT_MSG() {
    using namespace gk;
    if (VAR.MSG_PENDING != 1) return;
    const std::string key = VAR.KEY_S;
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
    VAR.KEY_S = key;
}
