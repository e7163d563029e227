// A new, empty score table: what start-up writes for a door whose table is
// missing, and what the setup tool gatkit-score creates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gk::score {

struct NewTable {
    int16_t qualifying_size = 10;
    int16_t shown = 10;
    bool fixed_shown = false;  // false: the shown count grows with the stored one past 9
    bool one_per_player = true;  // false: every score that qualifies is an entry of its own
    int16_t period_days = 0;   // 0: a new period every calendar month
    std::string bulletin;
    std::string ansi_bulletin;
    std::string title;
    std::string closing;
};

// The file's lines: no entries, the current period starting
// now (a fixed period needs TODAY.JULIAN), the column headings of a table
// without extra fields. Header fields 6 to 8 come from SCORE.SORT,
// SCORE.FIELDS and AT.CODES as score files always record them.
std::vector<std::string> new_score_file(const NewTable& table);

}  // namespace gk::score
