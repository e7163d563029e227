/*
 * Shows two full-screen notices, each held by a kit prompt until the caller answers, after which
 * control returns unless the caller ends the door.
 */
#include "daily_limit.h"

#include <gatkit37/gatkit37.h>

#include <string>

#include "screen_text.h"

namespace zilcho {

void limit_screen() {
    CLR_SCRN();
    const std::string blanks(74, ' ');
    place(5, 5);
    line(blanks, kDefault, kRed);
    place(6, 5);
    // The three pieces are 32 + 9 + 33 = 74 columns wide, the same as the blank rows around them.
    piece("    Sorry but you can only play ", kWhite, kRed);
    piece("3 Rounds ", kYellow, kRed);
    checked_line("a day.  Try again tomorrow.      ", kWhite, kRed);
    place(7, 5);
    line(blanks, kDefault, kRed);
    place(10, 1);
    MORE();
    if (GATEKIT_USR.IN_TEXT_S == "E") EXITG();
}

void playing_elsewhere_screen() {
    CLR_SCRN();
    centred_line(6, "You are playing ZILCHO on another node right now.", kWhite);
    centred_line(7, "Finish your rounds there, then come back.", kCyan);
    place(10, 1);
    ENTER();
}

}  // namespace zilcho
