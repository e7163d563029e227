// The DOS shell of the SysOp console: the SysOp's command interpreter
// (SHELL, else /bin/sh) run on the SysOp's terminal, put back in its normal
// mode meanwhile, and the door's terminal taken again and redrawn afterwards.
#pragma once

#include <functional>

namespace gk::platform {

// Runs the command interpreter and returns when the SysOp leaves it. Without
// a SysOp's terminal there is nobody to type into it, and nothing runs.
void run_shell();

// Tests replace the shell; an empty function puts the real one back.
void set_shell_hook(std::function<void()> hook);

}  // namespace gk::platform
