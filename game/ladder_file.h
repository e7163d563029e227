// ZILCHO.LDR as the game itself reads and rewrites it (the kit's score
// routines do the rest), through the kit's file layer: names matched without
// regard to case, the kit's lock, and its replacement, which no reader sees
// half done and whose leftovers from a writer that died are cleared by the
// next one. Failures are raised as GameError with the error numbers of the
// game's trap: 53 a missing file, 62 too few lines, 70 the table locked by
// another node, 75 and 61 for a file that cannot be read or written.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace zilcho {

inline constexpr const char* kLadderFile = "ZILCHO.LDR";

// The table's lines, without their line ends; 62 when it has fewer than
// `at_least`.
std::vector<std::string> read_ladder_lines(std::size_t at_least);

// Holds the table's lock, the one the kit's score routines take, for a read
// and rewrite that no other node's update may fall between.
class LadderLock {
public:
    LadderLock() : lock_(kLadderFile) {}

private:
    gk::platform::FileLock lock_;
};

// Replaces the table whole with these lines, each ended by CR LF.
void replace_ladder(const std::vector<std::string>& lines);

}  // namespace zilcho
