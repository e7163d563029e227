// CHECK.FILE: the test that a file the kit cannot do without is there.
#include "base/state.h"
#include "platform/screen.h"

// The result is -1 when the file exists. A missing file is reported on the
// local screen only, with three bells there, and ends the door at once,
// without the closing screen and with a failing exit status for the BBS.
extern "C" void CHECK_FILE(std::string& name, int16_t& found) {
    std::string probe = name + '\0';
    QEXIST(probe, found);
    if (found == -1) return;
    gk::platform::local_screen().write("File: " + name + ", is NOT found on the disk!\r\n\a\a\a");
    gk::VAR.ABNORMAL_END = 1;
    EXITNOMSG();
}
