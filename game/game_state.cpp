/*
 * Keeps the single GameState the program shares, built at the first game() call.
 */
#include "game_state.h"

namespace zilcho {

GameState& game() {
    static GameState state;
    return state;
}

}  // namespace zilcho
