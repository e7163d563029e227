// MUSICG: plays the tune in MUSIC$ (music macro language). A connected
// caller's terminal plays it as an ANSI music sequence; without a caller it
// plays on the local speaker when MUSIC.ON is 1.
#include "base/error.h"
#include "base/state.h"
#include "platform/speaker.h"

extern "C" __attribute__((visibility("default"))) void MUSICG() {
    using namespace gk;
    at_site(60500, [] {
        if (USR.LOCAL_MODE == 0) {
            UCONV(USR.MUSIC_S);
            USR.MUSIC_S = USR.ESC_S + "[MB" + USR.MUSIC_S + "\x0e";
            OUT_NCR();
            USR.MUSIC_S = USR.ESC_S + "[m";
            OUT_NCR();
        } else if (USR.MUSIC_ON == 1) {
            platform::play_tune(USR.MUSIC_S);
            USR.MUSIC_S.clear();
        }
    });
}
