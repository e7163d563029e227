// Three rounds a day: the screen a caller gets who has played them.
#pragma once

namespace zilcho {

// "Sorry but you can only play 3 Rounds a day"; the caller may end the door
// at its more-prompt, else goes back to the menu.
void limit_screen();

// The caller plays a set on another node at this moment: one set at a time.
// Back to the menu after a key.
void playing_elsewhere_screen();

}  // namespace zilcho
