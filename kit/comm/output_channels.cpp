/*
 * Sends one output to its two destinations: the caller's line in one call under the error trap,
 * the local console as a stream of writes. Both halves read their codes and column from shared USR
 * and VAR fields and leave them standing, so the reset must wait until both are done.
 */
#include "comm/output_channels.h"

#include "comm/caller_output.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

namespace gk {

void write_to_caller(int32_t site, std::string_view music, std::string_view line_end) {
    if (USR.LOCAL_MODE != 0 || USR.CARRIER_LOST != 0) return;
    const std::string tab = USR.TAB_COL > 1 ? caller_tab(USR.TAB_COL) : std::string();
    const std::string_view pieces[] = {tab, music, VAR.REMOTE_CODES_S, USR.OUT_TEXT_S, line_end};
    at_site(site, [&] { send_to_caller(pieces); });
}

// With the cursor in column 10 and TAB.COL at 15, five spaces go out first; at or past that
// column, none.
void write_to_local_screen(const std::string& text, std::string_view line_end) {
    if (USR.LOCAL_SCREEN != 1) return;
    auto& screen = platform::local_screen();
    // The screen takes its bytes as a stream: the pieces go in one after the
    // other, without being gathered first.
    if (USR.TAB_COL > screen.cursor_col())
        screen.write(std::string(static_cast<std::size_t>(USR.TAB_COL - screen.cursor_col()), ' '));
    screen.write(VAR.LOCAL_CODES_S);
    screen.write(text);
    screen.write(line_end);
    CHECKSCROLL();
}

void add_bell(std::string& codes) {
    if (codes.find(kBell) == std::string::npos) codes += kBell;
}

void reset_after_output() {
    auto& usr = USR;
    auto& var = VAR;
    usr.BRIGHT = 1;
    usr.BLINK = 0;
    usr.TAB_COL = 1;
    usr.BELL = 0;
    // Back to 0, so that a local half called directly prepares its own codes again.
    var.SCRN_PREPARED = 0;
    var.POS_COL = 0;
    var.SCRN_TEXT_S.clear();
    var.LOCAL_CODES_S.clear();
    var.REMOTE_CODES_S.clear();
    if (usr.PC_COLORS != 1) {
        usr.FORE_COLOR = 3;
        usr.BACK_COLOR = 0;
    }
}

}  // namespace gk
