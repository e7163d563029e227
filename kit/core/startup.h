// INITIALIZE, group by group, in the order it runs them. Each group is one
// step of the error trap (its site number in initialize.cpp) and lives in a
// file of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gk::startup {

// Step 1: the clock, the random numbers, the door's start.
void start_clock();
// Steps 3 to 7: flags, constant texts, PROGB$, version text, local display.
// (Step 2 opens the console channel, platform::open_console().)
void initial_state();
// Steps 8 to 11: the door configuration file and the door's own switches.
void read_command_line();
// Step 12.
void read_door_config();
// Steps 13 to 16: LIB (and the kit configuration file), NODE, DRIVE,
// DIRECTORY, the drop-file path.
void read_environment();
// Step 14, from the library directory found in step 13 (LIB's value as the
// environment spells it, ending in a backslash).
void read_kit_config(const std::string& library_as_set);
// Steps 17 to 23: the caller's data, the port, graphics, names, time limit.
void read_caller();
// Steps 18 and 19: the port named by COM.NAME$ (a caller without a speed is
// local), and the UART addresses of ports 1 and 2.
void choose_port();
// Step 24.
void open_serial_port();
// The character set the door's configuration names (its fifth line), and
// whether the caller's line speaks UTF-8 this run (GATKIT_CHARSET decides
// over the configuration).
void set_configured_charset(std::string text);
bool utf8_caller();
// The door's console on its node's socket, asked for once node and caller
// are known and offered after the first output or at the first wait.
void offer_console_socket();
// Step 25.
void guard_node();
// Steps 26 and 27.
void clear_screens();
// Steps 28 and 29.
void check_score_file();
// Steps 30 to 33.
void ask_terminal();
// Step 34.
void set_today();

// The event limit of step 22: the moment two minutes before the BBS event
// ("HH:MM"), and the seconds left cut so that the door ends then (counted
// forward from now, across midnight when the event is past), never below 60.
double event_moment(std::string_view event_time);
double seconds_before_event(double secs_left, double event_secs, double now_secs);

// A start-up problem that leaves the BBS's files alone: the lines on the
// local screen (and standard error), beeps, and the end of the program.
[[noreturn]] void refuse_start(const std::vector<std::string>& lines, int beeps = 1);

// True while INITIALIZE runs.
bool starting_up();

// The file name of the kit configuration file in the library directory.
inline constexpr const char* kKitConfigName = "GATKIT37.CFG";

}  // namespace gk::startup
