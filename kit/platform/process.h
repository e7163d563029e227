// Ending the program, and plain pauses. Every way the door ends goes through
// end_program(), so that output is flushed, files closed and the SysOp's
// terminal restored.
#pragma once

#include <functional>

namespace gk::platform {

[[noreturn]] void end_program(int status);

// Tests replace the end with a function that must not return (it throws).
void set_end_program_hook(std::function<void(int status)> hook);

// Sleeps for that many seconds in the operating system and serves nothing
// meanwhile: the pauses between retries of a failing step.
void pause_seconds(double seconds);

// Tests replace the pause to count the pauses instead of sleeping them;
// an empty function puts the real one back.
void set_pause_hook(std::function<void(double seconds)> hook);

}  // namespace gk::platform
