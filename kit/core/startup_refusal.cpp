// Start-up problems that end the program before the door has touched any of
// the BBS's files: the message goes straight to the local screen (and to
// standard error, for a SysOp who runs the door without a local display).
#include <cstdio>

#include "core/startup.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "base/cp437.h"

namespace gk::startup {

void refuse_start(const std::vector<std::string>& lines, int beeps) {
    for (const std::string& line : lines) {
        platform::local_screen().write(line + "\r\n");
        std::fprintf(stderr, "%s\n", utf8_from_cp437(line).c_str());
    }
    for (int i = 0; i < beeps; ++i) platform::beep();
    platform::flush_console();
    platform::end_program(1);
}

}  // namespace gk::startup
