// Start-up step 24: with a caller on a serial port, the port is opened as
// the BBS left it. The line is opened first, since the UART's registers stand
// for the settings of the open line; UART.READER then reads them and builds
// the device text, and a port faster than 9600 bps gets its divisor back. A
// caller who wants UTF-8 gets it on this line.
#include "comm/uart.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/line.h"
#include "platform/line_filters.h"

namespace gk::startup {

void open_serial_port() {
    if (USR.LOCAL_MODE != 0) return;
    std::unique_ptr<platform::Line> line = platform::open_line(VAR.COM_NAME_S);
    platform::set_caller_line(utf8_caller() ? platform::utf8_line(std::move(line)) : std::move(line));
    std::string device;
    int16_t line_control = 0, divisor_low = 0;
    UART_READER(device, line_control, divisor_low);
    restore_port_speed(line_control, divisor_low);
    USR.PORT_OPEN = -1;
}

}  // namespace gk::startup
