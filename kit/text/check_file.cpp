// CHECK.FILE: the test that a file the kit cannot do without is there.
#include "base/error.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/screen.h"

// The result is -1 when the file exists. A missing file is reported on the
// local screen (and standard error when no terminal shows it), with three
// bells there, and ends the door at once, without the closing screen and
// with a failing exit status for the BBS; the error log names the file.
extern "C" void CHECK_FILE(std::string& name, int16_t& found) {
    std::string probe = name + '\0';
    QEXIST(probe, found);
    if (found == -1) return;
    const std::string message = "File: " + name + ", is NOT found on the disk!";
    gk::platform::local_screen().write(message + "\r\n\a\a\a");
    gk::platform::copy_to_standard_error(message);
    gk::note_file_refusal({53, 60089, message});
    gk::VAR.ABNORMAL_END = 1;
    EXITNOMSG();
}
