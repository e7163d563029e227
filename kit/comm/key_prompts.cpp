// ENTER and MORE: the prompts that wait for a key between screens. The
// prompt is centred and blinking, then erased with backspaces once a key
// came.
#include "base/error.h"
#include "base/state.h"

namespace {

void prompt(const char* text, void (*read_key)(), int erase) {
    using namespace gk;
    USR.FORE_COLOR = 2;
    USR.BLINK = 1;
    USR.CENTER_TEXT = 1;
    USR.OUT_TEXT_S = text;
    COLOR_CHK();
    read_key();
    std::string backspaces;
    for (int i = 0; i < erase; ++i) backspaces += USR.BS_S;
    USR.OUT_TEXT_S = backspaces;
    OUT_NCR();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void ENTER() {
    gk::at_site(60300, [] { prompt("Press <any key> to continue...", GET_KEY, 55); });
}

extern "C" __attribute__((visibility("default"))) void MORE() {
    gk::at_site(60310, [] { prompt("Press <ENTER> to continue <E> to end...", GET_KEYECHO, 60); });
}
