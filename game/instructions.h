// The instructions screen: how the clues work, inside the animated frame.
#pragma once

namespace zilcho {

void instructions_screen();

}  // namespace zilcho
