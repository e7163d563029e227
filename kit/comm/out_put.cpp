// OUT.PUT and OUT.NCR: every line the door shows, to the caller (with the
// colour and position codes the caller's terminal takes) and to the local
// console, after which the one-shot presentation elements are back at their
// defaults. OUT.PUT ends the line and then serves the local keyboard and the
// caller's clock; OUT.NCR leaves the line open and carries MUSIC$.
#include "comm/output_channels.h"
#include "base/state.h"
#include "platform/console.h"

namespace {

void prepare_codes_and_text() {
    SET_COLORS();
    SCRN_POS();
    if (gk::USR.CENTER_TEXT == 1) CENT(gk::USR.OUT_TEXT_S);
}

// Swapped, not copied: each keeps its buffer for the next line.
void hand_text_to_local_half() {
    gk::VAR.SCRN_TEXT_S.swap(gk::USR.OUT_TEXT_S);
    gk::USR.OUT_TEXT_S.clear();
    gk::VAR.SCRN_PREPARED = 1;
}

// A key the SysOp typed while output ran: SysOp keys act at once, the rest
// waits in TYPE.AHEAD$ for the input path. The SysOp's screen is drawn and
// the keyboard looked at once a frame, not once a line.
void poll_local_keyboard() {
    if (!gk::platform::console_frame_due()) return;
    gk::VAR.KEY_S = gk::platform::poll_local_key();
    if (gk::VAR.KEY_S.empty()) return;
    KEY_FUNCT();
    gk::VAR.TYPE_AHEAD_S += gk::VAR.KEY_S;
}

void reset_after_line() {
    gk::VAR.REMOTE_CODES_S.clear();
    gk::VAR.POS_COL = 0;
    if (gk::USR.PC_COLORS != 1) {
        gk::USR.FORE_COLOR = 3;
        gk::USR.BACK_COLOR = 0;
    }
}

}  // namespace

extern "C" void OUT_PUT() {
    prepare_codes_and_text();
    if (gk::USR.LOCAL_MODE == 0) {
        if (gk::USR.BELL == 1) gk::add_bell(gk::VAR.REMOTE_CODES_S);
        CHECK_CARRIER();
        gk::write_to_caller(60170, "", "\r\n");
    }
    hand_text_to_local_half();
    OUT_PUT_SCRN();
    poll_local_keyboard();
    TIME_R();
    reset_after_line();
    gk::USR.ERR_RETRIES = 0;
}

extern "C" void OUT_NCR() {
    prepare_codes_and_text();
    if (gk::USR.LOCAL_MODE == 0) {
        CHECK_CARRIER();
        if (gk::USR.BELL == 1) gk::add_bell(gk::VAR.REMOTE_CODES_S);
        gk::write_to_caller(60200, gk::USR.MUSIC_S, "");
    }
    hand_text_to_local_half();
    gk::USR.MUSIC_S.clear();
    OUT_NCR_SCRN();
    reset_after_line();
}

extern "C" void OUT_PUTS(int16_t& count) {
    for (int16_t i = 0; i < count; ++i) OUT_PUT();
}
