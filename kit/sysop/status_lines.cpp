// DISPLAY.TIME.MEMORY and DISP2425: the time and memory fields at the right
// of both status lines, redrawn with the whole default page once a minute,
// and the full redraw after the local screen was cleared.
#include <cmath>
#include <string>

#include "base/arithmetic.h"
#include "base/error.h"
#include "base/numtext.h"
#include "base/state.h"
#include "platform/process.h"
#include "sysop/status_field.h"

namespace {

// The last four characters of the number, blanks in front.
std::string last_four(const std::string& text) {
    const std::string wide = "    " + text;
    return wide.substr(wide.size() - 4);
}

// Bytes in K (the whole kilobytes) while the figure has three digits, else in
// M, G or T, rounded, so that a machine of today's gigabytes still fits the
// four columns: 640K, 1M for 1000K, 21G.
std::string memory_figure(double bytes) {
    double figure = std::floor(bytes / 1024);
    const char* unit = "KMGT";
    for (double in_unit = bytes / 1024; figure >= 1000 && unit[1] != '\0'; ++unit) {
        in_unit /= 1024;
        figure = gk::round_half_away(in_unit);
    }
    return last_four(gk::number_text(figure, true) + *unit);
}

void memory_fields() {
    using namespace gk;
    VAR.FREE_MEMORY = platform::free_memory();
    sysop::put_field_in(VAR.STATUS_ALERT_CODES_S, 24, 65, memory_figure(VAR.FREE_MEMORY));
    sysop::put_field_in(VAR.STATUS_ALERT_CODES_S, 25, 65, memory_figure(platform::free_text_space()));
}

void time_fields() {
    using namespace gk;
    sysop::put_field(24, 69, last_four(number_text(std::floor(VAR.ELAPSED_SECS / 60), true)));
    sysop::put_field(25, 69, last_four(number_text(USR.REMAINING_MINS)));
    if (VAR.SYSOP_NEXT_S == " ") {
        sysop::put_field(24, 73, VAR.SYSOP_NEXT_S);
    } else {
        sysop::put_field_in(VAR.STATUS_BLINK_CODES_S, 24, 73, VAR.SYSOP_NEXT_S);
    }
    sysop::put_field(25, 73, " ");
    sysop::put_field(24, 74, USR.TIME_ON_S + " ");
    sysop::put_field(25, 74, VAR.LAST_MINUTE_S.substr(0, 5) + " ");
}

}  // namespace

// Every other page gives way to the default page here: the clock calls this
// at each minute change, and the default page leaves STATUS.PAGE at 1.
extern "C" void DISPLAY_TIME_MEMORY() {
    using namespace gk;
    if (VAR.UTILITY_MODE == -1 || USR.LOCAL_SCREEN == 0) return;
    if (VAR.STATUS_PAGE != 0 || VAR.STATUS_MODE != 2) {
        VAR.STATUS_PAGE = 0;
        VAR.STATUS_MODE = 2;
        DISPLAY_2425();
    }
    VAR.STATUS_PAGE = 1;
    TIME_R();
    at_site(60342, memory_fields);
    at_site(60343, time_fields);
}

extern "C" void DISP2425() {
    using namespace gk;
    if (USR.LOCAL_SCREEN == 0) return;
    const int16_t fore = USR.FORE_COLOR, back = USR.BACK_COLOR;
    TIME_R();
    DISPLAY_2425();
    at_site(60360, [&] {
        VAR.WINDOW_BOTTOM = 23;
        VAR.LAST_FORE_COLOR = -1;
        USR.FORE_COLOR = fore;
        USR.BACK_COLOR = back;
        USR.SCRN_ROW = 1;
        USR.SCRN_COL = 1;
    });
    OUT_NCR_SCRN();
}
