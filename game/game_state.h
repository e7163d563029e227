// What the game keeps for the whole run.
#pragma once

#include <cstdint>

namespace zilcho {

// Three rounds a day.
inline constexpr int16_t kLastRound = 3;

struct GameState {
    int16_t round = 1;        // the round about to be played today, 1 to 3; 4 once all three are played
    double set_score = 0;     // the caller's score for today's set of rounds
    bool play_blocked = false;  // today's rounds are used up
    bool message_shown = false; // a complaint stands on the message rows of the board
};

GameState& game();

}  // namespace zilcho
