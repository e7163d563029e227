// Showing a score table to the caller, and writing it as bulletins.
#pragma once

#include "score/score_table.h"

namespace gk::score {

// Asks whether the caller wants the list and shows it ten entries a page.
void offer_list(const ScoreTable& table);

// Writes the bulletin named on line 2 of the file (and the ANSI copy named
// on line 3 when there are no @X codes).
void write_bulletins(const ScoreTable& table);

}  // namespace gk::score
