// F9: the local display off (nothing more is written locally, no status
// lines) and on again (the screen cleared and the status lines redrawn).
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"
#include "sysop/console_keys.h"
#include "sysop/console_text.h"

namespace gk::sysop {
namespace {

void turn_on() {
    USR.LOCAL_SCREEN = 1;
    CLR_FULLSCRN();
    local_line("(Screen Display On)");
    local_line("");
    VAR.LAST_FORE_COLOR = -1;
    USR.OUT_TEXT_S.clear();
    OUT_NCR();
    GETCURSOR();
    if (VAR.INPUT_MODE > 0) VAR.CURSOR_ON = 1;
}

void turn_off() {
    blank_local_screen();
    VAR.CURSOR_ON = 0;
    platform::local_screen().set_cursor_visible(false);
    USR.LOCAL_SCREEN = 0;
}

}  // namespace

void toggle_local_display() { at_site(60199, [] { USR.LOCAL_SCREEN == 1 ? turn_off() : turn_on(); }); }

}  // namespace gk::sysop
