// Playing a set of rounds, from menu choice 3 back to the menu.
#pragma once

namespace zilcho {

// Plays rounds until the caller quits, says no to another, or has played
// today's three; shows the limit screen instead when they are used up.
void play();

}  // namespace zilcho
