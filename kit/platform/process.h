// The process: its command line and environment, plain pauses, and its end.
// Every way the door ends goes through end_program(), so that output is
// flushed, files closed and the SysOp's terminal restored.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gk::platform {

// The arguments after the program name, joined by single spaces, as a DOS
// program sees its command tail.
std::string command_line();

// The environment entries ("NAME=value"), in the order the system keeps them.
std::vector<std::string> environment_entries();

// Replace the command line and the environment (tests); an empty function
// puts the real one back.
void set_command_line(std::function<std::string()> source);
void set_environment(std::function<std::vector<std::string>()> source);

[[noreturn]] void end_program(int status);

// A program that ends without end_program() (a door returning from main)
// still ends in the same order; the console asks for this when it opens.
void finish_at_exit();

// Tests replace the end with a function that must not return (it throws).
void set_end_program_hook(std::function<void(int status)> hook);

// Sleeps for that many seconds in the operating system and serves nothing
// meanwhile: the pauses between retries of a failing step. A hang-up or
// terminate signal arriving meanwhile ends it early.
void pause_seconds(double seconds);

// The pause between the retries of a step refused a file lock: the wait for
// that lock (wait_for_refused_lock()), unless the pauses are replaced.
void pause_for_lock(double seconds);

// Tests replace the pause to count the pauses instead of sleeping them;
// an empty function puts the real one back.
void set_pause_hook(std::function<void(double seconds)> hook);

// Free memory in bytes: what the system reports as available to programs.
// Free text space in bytes: the kit's figure for text storage still free,
// the room its heap holds unused.
double free_memory();
double free_text_space();

// Tests replace the free-memory report; an empty function puts the real one
// back.
void set_free_memory_report(std::function<double()> report);

}  // namespace gk::platform
