// The error log in the library directory, shared by every door built on the
// kit: one line appended per failure.
#pragma once

#include <cstdint>
#include <string>

namespace gk {

// The log's file name (kept scrambled in the library); also sets ERROR.LOG$.
const std::string& error_log_name();

// The log line for a failure: "<door> <origin> Error <n> at Line <site> on
// Node #<node> on MM-DD-YYYY at HH:MM.", where the origin is the kit for a kit
// site and the door's base name for the door's own failures.
std::string error_log_line(int16_t number, int32_t site, bool reported_by_door);

// Appends that line, followed by `words` when there are any (the file a door
// that cannot start names), to LIB.DIR$ + ERROR.LOG$. Before start-up has
// read LIB.DIR$ the log is in the directory LIB names; without LIB there is
// no log to write to, and a log that cannot be written is passed over: the
// door is ending and the SysOp has had the report.
void append_error_log(int16_t number, int32_t site, bool reported_by_door, const std::string& words = "");

}  // namespace gk
