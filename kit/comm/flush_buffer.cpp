// FLUSH.BUFFER: throws away every key waiting from the caller or the local
// keyboard, one poll at a time until a poll finds none; none of them sleeps.
#include "base/state.h"
#include "comm/input_path.h"

extern "C" void FLUSH_BUFFER() {
    gk::input::empty_polls() = 0;
    gk::USR.KEY_HIT_S = " ";
    while (!gk::USR.KEY_HIT_S.empty()) GET_INKEY();
}
