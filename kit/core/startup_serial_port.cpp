// Start-up step 24: with a caller on a serial port, the port is opened as
// the BBS left it.
#include "core/startup.h"
#include "core/state.h"
#include "platform/line.h"

namespace gk::startup {

void open_serial_port() {
    if (USR.LOCAL_MODE != 0) return;
    platform::set_caller_line(platform::open_line(VAR.COM_NAME_S));
    USR.PORT_OPEN = -1;
}

}  // namespace gk::startup
