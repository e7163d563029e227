// The pieces that lists and bulletins both build from a table: the leader
// lines and the parts of an entry's line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "score/score_table.h"

namespace gk::score {

// The current leader (from entry 1) and the last period's (from line 4),
// two lines each, centred on 80 columns.
struct LeaderLines {
    std::array<std::string, 2> current;
    std::array<std::string, 2> last_period;
};
LeaderLines leader_lines(const ScoreTable& table);

// One entry's line in its pieces. The indent shrinks by 6 for each extra
// field shown, the name and score share 40 columns, the fields 11 each.
struct EntryLine {
    std::string indent_and_position;
    std::string name;
    std::string filler;  // between the name and the score
    std::string score;
    std::vector<std::string> fields;  // right-aligned, as many as SCORE.FIELDS shows
};
EntryLine entry_line(const ScoreTable& table, int n);

}  // namespace gk::score
