// FLUSH.BUFFER: throws away every key waiting from the caller or the local
// keyboard, one poll at a time until a poll finds none.
#include "base/state.h"

extern "C" void FLUSH_BUFFER() {
    gk::USR.KEY_HIT_S = " ";
    while (!gk::USR.KEY_HIT_S.empty()) GET_INKEY();
}
