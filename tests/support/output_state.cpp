#include "support/output_state.h"

#include "base/state.h"
#include "platform/clock.h"

namespace test {

void set_output_state() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    usr.ESC_S = "\x1b";
    usr.CR_S = "\r";
    usr.LF_S = "\n";
    usr.CRLF_S = "\r\n";
    usr.FF_S = "\f";
    usr.CLS_S = "\x1b[2J";
    var.STATUS_CODES_S = "\x1b[0;30;47m";
    usr.ANSI = 1;
    usr.LOCAL_MODE = 0;
    usr.LOCAL_SCREEN = 1;
    var.LOCAL_COLOR = -1;
    usr.FORE_COLOR = 3;
    usr.BACK_COLOR = 0;
    usr.BRIGHT = 1;
    usr.TAB_COL = 1;
    var.LAST_FORE_COLOR = -1;
    var.WINDOW_BOTTOM = 23;
    var.CODE_FORE = 3;
    var.CODE_BACK = 0;
    var.CODE_BRIGHT = 1;
    var.CODE_BLINK = 0;
    // The clock stands still in a minute it has already shown, so that no
    // per-minute update of the caller's clock comes between a test's lines.
    gk::platform::set_clock([] { return gk::platform::LocalTime{1994, 6, 15, 12, 0, 0, 0}; });
    var.LAST_MINUTE_S = "12:00";
    use_port(1);
}

void use_port(int16_t port) {
    int16_t base = static_cast<int16_t>(0x4F8 - 256 * port);
    gk::USR.COM_PORT = port;
    gk::VAR.UART_DATA = base;
    gk::VAR.UART_IER = static_cast<int16_t>(base + 1);
    gk::VAR.UART_LCR = static_cast<int16_t>(base + 3);
    gk::VAR.UART_MCR = static_cast<int16_t>(base + 4);
    gk::VAR.UART_LSR = static_cast<int16_t>(base + 5);
    gk::VAR.UART_MSR = static_cast<int16_t>(base + 6);
}

}  // namespace test
