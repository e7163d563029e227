// Start-up steps 1 and 3 to 7: the door's clock, the flags and constant texts
// every other routine relies on, the door's file names, its version text and
// the local display.
#include <cstdlib>

#include "core/startup.h"
#include "base/state.h"

namespace gk::startup {
namespace {

const std::string kEsc = "\x1b";

void set_flags() {
    USR.CARRIER_LOST = 0;
    USR.CARRIER_HANDLED = 0;
    USR.PORT_OPEN = 0;
    USR.TAB_COL = 1;
    // The kit's colour from the start: what start-up itself writes before it
    // clears the screens (a refusal, a failure report) must not come out
    // black on black.
    USR.FORE_COLOR = 3;
    USR.BACK_COLOR = 0;
    USR.BRIGHT = 1;
    USR.SYSOP_CALLER = 0;
    USR.LOCAL_SCREEN = 1;
    VAR.WINDOW_BOTTOM = 23;
    VAR.SYSOP_NEXT_S = " ";
    bool ladder = USR.SCORE_TYPE == 3;
    USR.SCORE_LABEL_S = ladder ? " challenge ladder" : " high score";
    USR.SCORE_SORT = ladder ? 0 : 1;
    if (ladder) USR.SCORE_UNIQUE = 1;
    VAR.STATUS_MODE = 2;
    VAR.CHAT_TOTAL_SECS = 0;
    USR.INPUT_CASE = 1;
}

void make_constant_texts() {
    USR.CR_S = "\r";
    USR.LF_S = "\n";
    USR.CRLF_S = "\r\n";
    USR.ESC_S = kEsc;
    USR.FF_S = "\f";
    USR.CLS_S = kEsc + "[2J";
    USR.BS_S = "\b \b";
    VAR.STATUS_CODES_S = kEsc + "[0;30;47m";
    VAR.STATUS_BLINK_CODES_S = kEsc + "[0;5;30;47m";
    VAR.STATUS_ALERT_CODES_S = kEsc + "[0;1;33;41m";
}

void check_base_name() {
    std::string& base = USR.PROGB_S;
    if (base.find('.') == std::string::npos) base += '.';
    if (base.size() < 2) refuse_start({"Data element: PROGB$ is empty.  See GateKit.doc."});
    if (base.size() > 9) refuse_start({"Data element: PROGB$=" + base + ", length > 9.  See GateKit.doc."});
    UCONV(base);
    VAR.SYS_FILE_S = base + "SYS";
    VAR.NET_FILE_S = base + "NET";
    VAR.ALIAS_FILE_S = base + "ALS";
    VAR.SCORE_FILE_S = base + (USR.SCORE_TYPE == 3 ? "LDR" : "SCR");
}

void mark_version() {
    const std::string& version = USR.PROG_VERSION_S;
    if (version.empty() || (version[0] != 'v' && version[0] != 'V')) USR.PROG_VERSION_S = "v" + version;
}

// Every display has columns, so the local screen always takes colour codes;
// only the cursor shape depends on the adapter being monochrome.
void set_local_display() {
    int16_t columns = 0, adapter = 0;
    QCRTMODE(columns, adapter);
    VAR.CURSOR_START = VAR.CURSOR_STOP = adapter == 0 ? 13 : 7;
    bool colour = columns != 0;
    VAR.LOCAL_COLOR = colour ? -1 : 0;
    VAR.LOCAL_ECHO_CODES_S = colour ? kEsc + "[0;1;36m" : "";
    VAR.CURSOR_ON = 0;
    VAR.CURSOR_ROW = 1;
    VAR.CURSOR_COL = 1;
    RESTORECURSOR();
}

}  // namespace

void start_clock() {
    GETTIME();
    std::srand(static_cast<unsigned>(USR.NOW_SECS));
    VAR.START_SECS = USR.NOW_SECS;
    VAR.LAST_KEY_SECS = USR.NOW_SECS;
}

void initial_state() {
    set_flags();
    make_constant_texts();
    check_base_name();
    mark_version();
    set_local_display();
}

}  // namespace gk::startup
