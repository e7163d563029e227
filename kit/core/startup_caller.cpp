// Start-up steps 17 to 23: the caller's data from the drop file, the serial
// port it names, the caller's graphics and names, and the time the caller may
// stay before the BBS's next event.
#include <algorithm>

#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/console.h"
#include "base/numtext.h"

namespace gk::startup {
namespace {

void set_graphics() {
    VAR.GRAPHICS_LETTER_S = USR.ANSI_CODES == 1 ? "A" : "N";
    USR.ANSI = 0;
    if (VAR.GRAPHICS_S == "GR") {
        USR.ANSI = 1;
        VAR.GRAPHICS_LETTER_S = "G";
        VAR.REMOTE_ECHO_CODES_S = "\x1b[0;1;36m";
    }
}

std::string upper(std::string text) {
    UCONV(text);
    return text;
}

void name_case(std::string& name) {
    USR.IN_TEXT_S = name;
    NAMEG();
    name = USR.IN_TEXT_S;
}

void set_names() {
    name_case(USR.FULL_NAME_S);
    TRUN(USR.FIRST_NAME_S);
    std::size_t space = USR.FULL_NAME_S.find(' ');
    USR.LAST_NAME_S = space == std::string::npos ? "" : USR.FULL_NAME_S.substr(space + 1);
    TRUN(USR.LAST_NAME_S);
    if (upper(USR.FIRST_NAME_S) + " " + upper(USR.LAST_NAME_S) ==
        upper(VAR.KIT_SYSOP_FIRST_S) + " " + upper(VAR.KIT_SYSOP_LAST_S)) {
        USR.SYSOP_CALLER = 1;
        USR.SYSOP_FIRST_S = USR.FIRST_NAME_S;
        USR.SYSOP_LAST_S = USR.LAST_NAME_S;
    }
    name_case(USR.FIRST_NAME_S);
    name_case(USR.LAST_NAME_S);
    USR.USER_NAME_S = upper(USR.FIRST_NAME_S) + " " + upper(USR.LAST_NAME_S);
}

void cut_to_event() {
    if (USR.EVENT_TIME_S.empty()) {
        USR.SECS_LEFT = std::max(USR.SECS_LEFT, 60.0);
        return;
    }
    GETTIME();
    USR.EVENT_SECS = event_moment(USR.EVENT_TIME_S);
    USR.SECS_LEFT = seconds_before_event(USR.SECS_LEFT, USR.EVENT_SECS, USR.NOW_SECS);
}

// The exit of a door that forces the local screen gives the BBS back the
// flag it gave, whatever it was.
void force_local_screen() {
    VAR.SAVED_LOCAL_SCREEN = USR.LOCAL_SCREEN;
    if (USR.LOCAL_SCREEN == 0 && (USR.LOCAL_MODE == 1 || USR.FORCE_LOCAL_SCREEN == 1)) USR.LOCAL_SCREEN = 1;
}

}  // namespace

void choose_port() {
    if (text_value(USR.CALLER_BAUD_S) == 0) {
        USR.CALLER_BAUD_S = "Local";
        VAR.COM_NAME_S = "COM0:";
    }
    USR.LOCAL_MODE = 0;
    char digit = VAR.COM_NAME_S.size() >= 4 ? VAR.COM_NAME_S[3] : ' ';
    USR.COM_PORT = digit >= '0' && digit <= '9' ? digit - '0' : -1;
    if (USR.COM_PORT == 0) {
        USR.LOCAL_MODE = 1;
    } else if (USR.COM_PORT == 1 || USR.COM_PORT == 2) {
        int16_t base = static_cast<int16_t>(0x4F8 - 256 * USR.COM_PORT);
        VAR.UART_DATA = base;
        VAR.UART_IER = base + 1;
        VAR.UART_LCR = base + 3;
        VAR.UART_MCR = base + 4;
        VAR.UART_LSR = base + 5;
        VAR.UART_MSR = base + 6;
    } else {
        const std::string message = "Invalid COM port value in " + USR.DROP_FILE_S + ".";
        VAR.SCRN_TEXT_S = message;
        OUT_PUT_SCRN();
        platform::copy_to_standard_error(message);
        note_file_refusal({255, 60042, message});
        raise_error(255);
    }
}

double event_moment(std::string_view event_time) {
    std::size_t colon = event_time.find(':');
    double hours = text_value(event_time.substr(0, colon));
    double minutes = colon == std::string_view::npos ? 0 : text_value(event_time.substr(colon + 1));
    return hours * 3600 + minutes * 60 - 120;
}

// An event that is itself already past today comes again tomorrow; one that
// is less than two minutes ahead leaves no time before its moment.
double seconds_before_event(double secs_left, double event_secs, double now_secs) {
    double until = event_secs - now_secs;
    if (until < -120) until += 86400;
    return std::max(std::min(secs_left, std::max(until, 0.0)), 60.0);
}

void read_caller() {
    GET_BBS_DATA();
    choose_port();
    set_graphics();
    set_names();
    cut_to_event();
    force_local_screen();
}

}  // namespace gk::startup
