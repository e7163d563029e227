/*
 * Shows one screen of rules and waits for the caller. The texts go out first, the frame is drawn
 * round them, and ENTER() holds the screen until it is cleared for whatever the caller of this
 * function draws next.
 */
#include "instructions.h"

#include <gatkit37/gatkit37.h>

#include "logo.h"
#include "screen_text.h"

namespace zilcho {

void instructions_screen() {
    struct Line {
        const char* text;
        Colour colour;
    };
    constexpr Line kLines[] = {
        {"I am thinking of a THREE-Digit Number.  Try to Guess", kCyan},
        {"my number and I will give you Clues as follows:", kYellow},
        {" ", kDefault},
        {"PICO   - ONE Digit CORRECT but in the WRONG Position", kGreen},
        {"FERMI  - ONE Digit CORRECT and in the RIGHT Position", kMagenta},
        {"ZILCHO - NO Digits CORRECT                          ", kWhite},
        {" ", kDefault},
        {"I almost forgot, no 2 digits are the same.......", kCyan},
        {"You will also get 3 numbers to quess per day....", kCyan},
        {" ", kDefault},
        {"HELPFUL HINT: - Zero will never be the first number.", kRed},
        {"- And the PICO and FERMI are NOT in the", kRed},
        {"  order of the numbers.", kRed},
    };
    CLR_SCRN();
    logo();
    int16_t row = 6;
    // Thirteen lines from row 6 end at row 18, just inside the frame's edges at rows 5 and 19; a
    // fourteenth would be overwritten by the bottom edge.
    for (const Line& text : kLines) centred_line(row++, text.text, text.colour);
    frame_animation();
    ENTER();
    CLR_SCRN();
}

}  // namespace zilcho
