// Ending the program. Every way the door ends goes through end_program(), so
// that output is flushed, files closed and the SysOp's terminal restored.
#pragma once

#include <functional>

namespace gk::platform {

[[noreturn]] void end_program(int status);

// Tests replace the end with a function that must not return (it throws).
void set_end_program_hook(std::function<void(int status)> hook);

}  // namespace gk::platform
