// Start-up steps 26 and 27: both screens cleared in the default colour, and
// the two status lines drawn on the local screen.
#include "core/startup.h"
#include "base/state.h"
#include "platform/screen.h"

namespace gk::startup {
namespace {

void blank_status_row(int row) {
    platform::local_screen().move_cursor(row, 1);
    VAR.STATUS_TEXT_S = std::string(79, ' ');
    OUT_NCR_2425();
}

}  // namespace

void clear_screens() {
    USR.FORE_COLOR = 3;
    USR.BACK_COLOR = 0;
    CLR_SCRN();
    GETCURSOR();
    RESTORECURSOR();
    if (VAR.UTILITY_MODE != 0) return;
    blank_status_row(24);
    blank_status_row(25);
    DISP2425();
}

}  // namespace gk::startup
