// The DOS shell of the SysOp console: the SysOp's command interpreter
// (SHELL, else /bin/sh) for the SysOp whose key asked for it. At the door's
// own terminal it runs there, the terminal put back in its normal mode
// meanwhile and taken again and redrawn afterwards; for a console attached
// on the socket it runs on a pseudo-terminal that the door relays to that
// console.
#pragma once

#include <functional>
#include <string>

namespace gk::platform {

// Gets the shell ready for the SysOp who pressed the last local key: "" when
// it can run, else why not (no terminal to run it on, no pseudo-terminal to
// be had), and then nothing runs.
std::string open_shell();

// Runs the shell open_shell() got ready and returns when the SysOp leaves it.
void run_shell();

// Tests replace the shell; an empty function puts the real one back.
void set_shell_hook(std::function<void()> hook);

}  // namespace gk::platform
