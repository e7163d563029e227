// Start-up problems that end the program before the door has touched any of
// the BBS's files: the message goes straight to the local screen (and to
// standard error, for a BBS that runs the door without a local display).
#include "core/startup.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace gk::startup {

void refuse_start(const std::vector<std::string>& lines, int beeps) {
    for (const std::string& line : lines) {
        platform::local_screen().write(line + "\r\n");
        platform::copy_to_standard_error(line);
    }
    for (int i = 0; i < beeps; ++i) platform::beep();
    platform::flush_console();
    platform::end_program(1);
}

}  // namespace gk::startup
