// The caller's entry in ZILCHO.LDR: the best set score, the next round to
// play and the day of the visit; and the table shown from the menu.
#pragma once

namespace zilcho {

// Stores the entry, keeping the better of the stored and today's set score.
void store_entry();

// Stores the entry first, so a caller who has not played today is listed too.
void top_scores();

}  // namespace zilcho
