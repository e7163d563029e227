/*
 * Moves round, date and best score between game() and the kit's current entry.
 */
#include "score_entry.h"

#include <gatkit37/gatkit37.h>

#include <algorithm>

#include "game_state.h"
#include "number_texts.h"
#include "today.h"

namespace zilcho {

int16_t stored_round() {
    return static_cast<int16_t>(std::clamp<long long>(text_value(GATEKIT_USR.SCORE_FIELD1_S), 1, kLastRound + 1));
}

void catch_up() {
    auto& usr = GATEKIT_USR;
    usr.SCORE_FIELD1_S = number_text(game().round);  // what a new entry is given
    GET_SCORE();
    // An entry from another day is ignored; with today's, a node at round 2 that reads 3 goes on
    // at 3.
    if (usr.ENTRY_DATE_S == today_text()) game().round = std::max(game().round, stored_round());
}

void store_entry() {
    auto& usr = GATEKIT_USR;
    // Read first, so that the comparison below uses the stored score: 40 stays when this set made
    // 25.
    catch_up();
    usr.SCORE_FIELD1_S = number_text(game().round);
    usr.ENTRY_DATE_S = today_text();
    if (usr.SCORE < game().set_score) usr.SCORE = game().set_score;
    PUT_SCORE();
}

void top_scores() {
    store_entry();
    SHOW_SCORE();
}

}  // namespace zilcho
