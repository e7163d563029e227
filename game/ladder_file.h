// ZILCHO.LDR as the game itself reads and rewrites it (the kit's score
// routines do the rest). Failures are raised as GameError with the error
// numbers of the game's trap: 53 a missing file, 62 too few lines, 70 the
// table locked by another node, 75 and 61 for a file that cannot be read or
// written.
#pragma once

#include <string>
#include <vector>

namespace zilcho {

inline constexpr const char* kLadderFile = "ZILCHO.LDR";

// The first `count` lines of the table, without their line ends.
std::vector<std::string> read_ladder_lines(std::size_t count);

// Holds the table's lock, the one the kit's score routines take (an advisory
// lock on the companion file ZILCHO.LDR.LCK), for a read and rewrite that no
// other node's update may fall between.
class LadderLock {
public:
    LadderLock();
    ~LadderLock();
    LadderLock(const LadderLock&) = delete;
    LadderLock& operator=(const LadderLock&) = delete;

private:
    int fd_ = -1;
};

// Replaces the table whole with these lines, each ended by CR LF: written
// beside it and then put in its place, so no reader sees half a table.
void replace_ladder(const std::vector<std::string>& lines);

}  // namespace zilcho
