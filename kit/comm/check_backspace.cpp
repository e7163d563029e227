// CHECK.BACKSPACE: takes the last character off the line being typed and
// erases it on both screens.
#include "comm/input_path.h"
#include "base/state.h"

extern "C" __attribute__((visibility("default"))) void CHECK_BACKSPACE() {
    using namespace gk;
    if (!USR.IN_TEXT_S.empty()) {
        USR.IN_TEXT_S.pop_back();
        input::note_activity();
        if (USR.LOCAL_SCREEN == 1) {
            VAR.SCRN_TEXT_S = USR.BS_S;
            OUT_NCR_SCRN();
        }
        if (input::caller_connected()) input::write_caller(USR.BS_S, 60350);
    }
    VAR.KEY_S.clear();
}
