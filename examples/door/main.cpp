// EXAMPLE: a small door built on GATKIT37. It greets the caller on a title
// screen, shows what the BBS told it about the caller, reads words at a
// prompt and says them back, and returns the caller to the BBS.
#include <gatkit37/gatkit37.h>

#include <string>

namespace {

// One line in a colour (0-7), optionally centred.
void show(const std::string& text, int16_t colour, bool centred = false) {
    GATEKIT_USR.FORE_COLOR = colour;
    GATEKIT_USR.CENTER_TEXT = centred ? 1 : 0;
    GATEKIT_USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void blank_lines(int16_t count) { OUT_PUTS(count); }

// A rule of the double line of code page 437 (byte CD hexadecimal, "═").
const std::string kRule(30, '\xCD');

void title_screen() {
    CLR_SCRN();
    blank_lines(6);
    show(GATEKIT_USR.PROG_NAME_S + " " + GATEKIT_USR.PROG_VERSION_S, 6, true);
    show(kRule, 6, true);
    show("A door for " + GATEKIT_USR.BBS_NAME_S, 2, true);
    show("run by " + GATEKIT_USR.SYSOP_FIRST_S + " " + GATEKIT_USR.SYSOP_LAST_S, 2, true);
    blank_lines(6);
    ENTER();
}

void time_left() { show("You have " + std::to_string(GATEKIT_USR.REMAINING_MINS) + " minutes left.", 7); }

void caller_screen() {
    CLR_SCRN();
    show("Hello, " + GATEKIT_USR.FIRST_NAME_S + "!", 3);
    blank_lines(1);
    show("You are on node " + GATEKIT_USR.NODE_S + " at " + GATEKIT_USR.CALLER_BAUD_S + ".", 7);
    time_left();
    blank_lines(1);
}

// Reads words until the caller types Q; T shows the time left.
void word_prompt() {
    for (;;) {
        GATEKIT_USR.FORE_COLOR = 2;
        GATEKIT_USR.OUT_TEXT_S = "Type a word (T for your time, Q to quit): ";
        IN_PUT();
        if (GATEKIT_USR.IN_TEXT_S == "Q") return;
        if (GATEKIT_USR.IN_TEXT_S == "T") {
            time_left();
            continue;
        }
        show("You typed: " + GATEKIT_USR.IN_TEXT_S, 7);
    }
}

}  // namespace

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Example Door";
    GATEKIT_USR.PROG_VERSION_S = "1.0";
    GATEKIT_USR.PROGB_S = "EXAMPLE";
    INITIALIZE();
    title_screen();
    caller_screen();
    word_prompt();
    EXITG();
}
