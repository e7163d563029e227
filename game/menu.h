// The main menu: top scores, instructions, play, or back to the BBS.
#pragma once

namespace zilcho {

// Runs until the caller leaves through choice 4 (or the door ends some
// other way); does not return.
[[noreturn]] void main_menu();

}  // namespace zilcho
