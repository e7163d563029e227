// The local halves of OUT.PUT and OUT.NCR, for SCRN.TEXT$ on the local
// console only, and the status-line writer. A bell with a caller on the line
// is the caller's alone: the local console rings only in local mode.
#include <algorithm>

#include "comm/output_channels.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

namespace {

void prepare_when_called_directly() {
    if (gk::VAR.SCRN_PREPARED != 0) return;
    SET_COLORS();
    SCRN_POS();
    if (gk::USR.CENTER_TEXT == 1) CENT(gk::VAR.SCRN_TEXT_S);
}

void local_half(int32_t site, std::string_view line_end) {
    prepare_when_called_directly();
    auto& codes = gk::VAR.LOCAL_CODES_S;
    if (gk::USR.LOCAL_SCREEN == 1) {
        if (gk::USR.LOCAL_MODE == 1) {
            if (gk::USR.BELL == 1) gk::add_bell(codes);
        } else {
            std::replace(codes.begin(), codes.end(), gk::kBell, ' ');
        }
        gk::at_site(site, [&] { gk::write_to_local_screen(gk::VAR.SCRN_TEXT_S, line_end); });
    }
    gk::reset_after_output();
}

}  // namespace

extern "C" void OUT_PUT_SCRN() {
    local_half(60171, "\r\n");
    gk::USR.ERR_RETRIES = 0;
}

extern "C" void OUT_NCR_SCRN() { local_half(60201, ""); }

extern "C" void OUT_NCR_2425() {
    gk::at_site(60203, [] { gk::platform::local_screen().write(gk::VAR.STATUS_CODES_S + gk::VAR.STATUS_TEXT_S); });
    RESTORECURSOR();
    gk::VAR.STATUS_TEXT_S.clear();
    gk::VAR.LAST_FORE_COLOR = -1;
    SET_COLORS();
}
