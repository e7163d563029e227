#include "score_entry.h"

#include <gatkit37/gatkit37.h>

#include "game_state.h"
#include "number_texts.h"
#include "today.h"

namespace zilcho {

void store_entry() {
    auto& usr = GATEKIT_USR;
    GET_SCORE();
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
