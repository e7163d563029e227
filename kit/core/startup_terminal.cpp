// Start-up steps 30 to 33: a door that needs ANSI colour, music or cursor
// positioning makes sure the caller's terminal has them. A terminal that
// answers a cursor-position request has positioning; otherwise the caller is
// asked, and a caller who does not answer "Y" goes back to the BBS.
#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/wait.h"

namespace gk::startup {
namespace {

void write_centred(const std::string& text) {
    USR.FORE_COLOR = 7;
    USR.CENTER_TEXT = 1;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

// Step 33: true when the caller answers "Y".
bool caller_continues(const std::string& word) {
    CLR_SCRN();
    int16_t lines = 10;
    OUT_PUTS(lines);
    write_centred(USR.PROG_NAME_S + " requires you to be able to use");
    write_centred("ANSI " + word + " codes and according to " + USR.BBS_SOFTWARE_S);
    write_centred("you aren't using them.");
    USR.FORE_COLOR = 7;
    USR.CENTER_TEXT = 1;
    USR.OUT_TEXT_S = "Do you want to continue (y/N) ";
    COLOR_CHK();
    GET_KEYECHO();
    return USR.IN_TEXT_S == "Y";
}

void require(const std::string& word, int16_t& ability) {
    if (caller_continues(word)) ability = 1;
    else EXITG();
}

// Each of the 300 polls that finds nothing waits up to 10 ms for the answer,
// so a terminal has three seconds; the probe stops once the answer is whole.
void probe_cursor_position() {
    USR.OUT_TEXT_S = "\x1b[6n";
    OUT_NCR();
    std::string answer;
    for (int poll = 0; poll < 300; ++poll) {
        GET_INKEY();
        answer += USR.KEY_HIT_S;
        if (answer.size() > 2 && answer.back() == 'R') break;
        if (USR.KEY_HIT_S.empty()) platform::wait_for_event(0.01);
    }
    if (answer.compare(0, 2, "\x1b[") == 0) USR.ANSI_CODES = 1;
}

}  // namespace

void ask_terminal() {
    at_site(60087, [] {
        if (USR.NEED_COLOR == 1 && USR.ANSI == 0) require("color", USR.ANSI);
        if (USR.NEED_MUSIC == 1) require("music", USR.ANSI_CODES);
    });
    at_site(60088, [] {
        if (USR.NEED_POSITIONING != 1 || USR.ANSI != 0 || USR.ANSI_CODES != 0) return;
        if (USR.LOCAL_MODE == 0) probe_cursor_position();
        if (USR.ANSI_CODES == 0) require("cursor positioning", USR.ANSI_CODES);
    });
}

}  // namespace gk::startup
