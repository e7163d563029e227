// The caller's serial link: the line settings the BBS left, the modem's
// clear-to-send and carrier-detect lines, hanging up, and pauses scaled to
// the caller's speed. None of them touches the port of a local door, or a
// port not open yet.
#include <string>

#include "comm/uart.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/line.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "base/numtext.h"

namespace gk {
namespace {

// CHECK.CTS gives up after this long: a modem holds clear-to-send off for
// moments, never for good, and a door must not hang on a broken line.
constexpr double kCtsPoll = 0.1;
constexpr int kCtsPolls = 100;  // 10 seconds

bool has_modem_lines() {
    platform::Line* line = platform::caller_line();
    return line && line->has_modem_lines();
}

std::string device_text(int16_t line_control, int speed) {
    char parity = !(line_control & 0x08) ? 'N' : (line_control & 0x10) ? 'E' : 'O';
    std::string data_bits = (line_control & 0x03) == 0x03 ? "8" : "7";
    std::string stop_bits = (line_control & 0x04) ? "2" : "1";
    return "COM" + std::to_string(USR.COM_PORT) + ":" + std::to_string(speed) + "," + parity + "," + data_bits + "," +
           stop_bits + ",CS,DS,CD";
}

// A terminate request in a local door, or a carrier lost that the door does
// not handle itself: the drop file goes back and the door ends. From here on
// nothing goes to the caller, and no carrier check starts this exit again,
// not even while a failure of the write-back is reported.
void end_for_lost_carrier() {
    USR.CARRIER_LOST = 1;
    PUT_BBS_DATA();
    EXITNOMSG();
}

}  // namespace
}  // namespace gk

using namespace gk;

extern "C" void UART_READER(std::string& device, int16_t& line_control, int16_t& divisor_low) {
    at_site(60046, [&] {
        const LineRegisters registers = read_line_registers();
        line_control = registers.line_control;
        divisor_low = static_cast<int16_t>(registers.divisor & 0xFF);

        VAR.HIGH_SPEED = 0;
        int divisor = registers.divisor;
        if (divisor == 0) raise_error(11);
        int speed = 115200 / divisor;
        if (speed > 9600) {
            VAR.HIGH_SPEED = -1;
            speed = 9600;
        }
        device = device_text(line_control, speed);
    });
}

extern "C" void CHECK_CTS() {
    // A line without modem lines always has clear-to-send.
    if (!port_in_use() || !has_modem_lines()) return;
    at_site(60370, [] {
        for (int polls = 0; polls < kCtsPolls; ++polls) {
            int16_t status = uart_in(VAR.UART_MSR);
            if ((status & kMsrClearToSend) || !(status & kMsrCarrierDetect)) return;
            platform::pause_seconds(kCtsPoll);
        }
    });
}

extern "C" void CHECK_CARRIER() {
    // A terminate request reaches a local door here too.
    if (!port_in_use()) {
        if (USR.CARRIER_LOST == 0 && platform::hangup_signalled()) end_for_lost_carrier();
        return;
    }
    CHECK_CTS();
    bool carrier = true;
    at_site(60380, [&] { carrier = uart_in(VAR.UART_MSR) & kMsrCarrierDetect; });
    // A carrier the door handles itself is hung up once; later checks find
    // CARRIER.LOST and leave the line alone.
    if (carrier || USR.CARRIER_LOST == 1) return;
    USR.CARRIER_LOST = 1;  // first: the hang-up's pause checks the carrier too
    DISCONNECT();
    if (USR.CARRIER_HANDLED == 0) end_for_lost_carrier();  // does not return
}

extern "C" void DISCONNECT() {
    if (!port_in_use()) return;
    at_site(60440, [] { uart_out(VAR.UART_MCR, 0x0A); });
    // Only a modem needs the second to notice DTR; any other line is hung up
    // as soon as DTR drops.
    if (has_modem_lines()) {
        double second = 1;
        DELAY_TIME(second);
    }
    at_site(60440, [] {
        uart_out(VAR.UART_MCR, 0x0B);
        // Off hook, so that new callers find the line busy until the BBS takes
        // the modem back. A line without a modem would show it as text.
        if (has_modem_lines()) {
            platform::caller_line()->write("ATH1\r");
            platform::caller_line()->flush();
        }
    });
}

extern "C" void HANGUP() {
    USR.HANGUP_REQUEST = 1;
    EXITG();
}

extern "C" void DELAY_TIME_BAUD(double& seconds) {
    if (USR.LOCAL_MODE == 1) return;
    at_site(60498, [&] {
        double rate = text_value(USR.CALLER_BAUD_S);
        if (rate == 0) rate = text_value(USR.PORT_BAUD_S);
        if (rate == 0) raise_error(11);
        seconds = seconds / rate * 38400;
    });
    DELAY_TIME(seconds);
}
