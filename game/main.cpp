// ZILCHO, the three-digit number-guessing door: binds the kit, starts the
// door, shows the title and runs the main menu until the caller leaves.
#include <gatkit37/gatkit37.h>

#include "cp437_text.h"
#include "daily_check.h"
#include "error_trap.h"
#include "game_state.h"
#include "menu.h"
#include "title.h"

namespace {

void set_door_options() {
    auto& usr = GATEKIT_USR;
    usr.PROG_NAME_S = zilcho::cp437("« Z I L C H O »");
    usr.PROG_VERSION_S = "2.0";
    usr.PROGB_S = "ZILCHO";
    usr.NODE_CHECK = 1;
}

void set_play_options() {
    auto& usr = GATEKIT_USR;
    usr.BRIGHT = 1;
    usr.PLAYER_SLOT = 1;
    usr.SCORE_TYPE = 3;
    // The round stored with each entry is the game's own: lists leave it out.
    usr.SCORE_FIELDS = 0;
    usr.SCORE_UNIQUE = 1;
    zilcho::game() = zilcho::GameState{};
}

}  // namespace

int main() {
    gatkit37::bind_kit(ZILCHO_KIT_FROM_PROGRAM);
    set_door_options();
    // From here every step of the game's own runs under its error trap.
    zilcho::at_line(100, INITIALIZE);
    zilcho::at_line(110, set_play_options);
    zilcho::at_line(120, zilcho::title_screen);
    zilcho::daily_check();
    zilcho::at_line(140, zilcho::main_menu);
}
