/*
 * Reads and rewrites the score table; neither function takes a LadderLock, so an update holds one
 * across both calls.
 */
#include "ladder_file.h"

#include "error_trap.h"

namespace zilcho {

std::vector<std::string> read_ladder_lines(std::size_t at_least) {
    std::vector<std::string> lines = gk::platform::read_lines(kLadderFile);
    if (lines.size() < at_least) throw GameError(62);
    return lines;
}

void replace_ladder(const std::vector<std::string>& lines) { gk::platform::replace_lines(kLadderFile, lines); }

}  // namespace zilcho
