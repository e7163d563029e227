// A door for the end-to-end tests and the benchmarks: after start-up it
// writes a block of numbered lines, more than a slow line takes at once, and
// then, by POLL_MODE in its environment, ends in one of the places a door waits:
//   pause    a pause of one second        long-pause  a pause of 30 seconds
//   input    a line of input              inkey       a GET.INKEY loop
//   closing  straight to the closing screen
// "idle-inkey" skips the block and loops on GET.INKEY until a key comes.
// POLL_BASE, when set, is the door's base name instead of POLL.
#include <gatkit37/gatkit37.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void line(const std::string& text) {
    GATEKIT_USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void numbered_block() {
    for (int n = 1; n <= 150; ++n) {
        char text[80];
        std::snprintf(text, sizeof text, "line %03d ....................................................................", n);
        line(text);
    }
}

void pause(double seconds) {
    line("pausing");
    DELAY_TIME(seconds);
}

void inkey_loop() {
    GATEKIT_USR.OUT_TEXT_S = "Do You want to play again (y/n) ? ";
    OUT_NCR();
    do GET_INKEY();
    while (GATEKIT_USR.KEY_HIT_S.empty());
    line("key " + GATEKIT_USR.KEY_HIT_S);
}

}  // namespace

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Poll Door";
    const char* base = std::getenv("POLL_BASE");
    GATEKIT_USR.PROGB_S = base ? base : "POLL";
    INITIALIZE();
    const char* chosen = std::getenv("POLL_MODE");
    std::string mode = chosen ? chosen : "";
    if (mode != "idle-inkey") numbered_block();
    if (mode == "pause") pause(1);
    if (mode == "long-pause") pause(30);
    if (mode == "input") {
        GATEKIT_USR.OUT_TEXT_S = "Type: ";
        IN_PUT();
        line("typed " + GATEKIT_USR.IN_TEXT_S);
    }
    if (mode == "inkey" || mode == "idle-inkey") inkey_loop();
    line("the end");
    EXITG();
}
