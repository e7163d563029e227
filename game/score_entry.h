// The caller's entry in ZILCHO.LDR: the best set score, the next round to
// play and the day of the visit; and the table shown from the menu.
#pragma once

#include <cstdint>

namespace zilcho {

// The round the entry just read says is next (SCORE.FIELD1$ after
// GET.SCORE), kept in 1 to 4: none stored, or a mangled entry, is the first.
int16_t stored_round();

// Reads the entry: a round stored today beyond the one this node is at was
// played on another node, and counts here too.
void catch_up();

// Stores the entry, keeping the better of the stored and today's set score,
// and never a round of today's below the one stored.
void store_entry();

// Stores the entry first, so a caller who has not played today is listed too.
void top_scores();

}  // namespace zilcho
