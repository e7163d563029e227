// KEY.FUNCT and SYS.NXT: one key from the SysOp's keyboard. A function or
// cursor key of the SysOp's table acts and comes back as an empty KEY$; any
// other key, and a key that its condition refuses, comes back unchanged for
// the caller of KEY.FUNCT to treat as the SysOp's typing.
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"
#include "sysop/console_keys.h"

namespace gk::sysop {
namespace {

enum Scan : unsigned char {
    kAltH = 35, kAltX = 45, kAltN = 49, kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
    kUp = 72, kDown = 80
};

// The letter SYS.NXT is asked for.
std::string g_next_letter;

void redraw() {
    VAR.STATUS_PAGE = 0;
    VAR.STATUS_MODE = 2;
    DISPLAY_2425();
}

void show_page(int16_t mode) {
    VAR.STATUS_MODE = mode;
    DISPLAY_2425();
}

// Alt-H: help, caller details, statistics, then the default page again.
void next_page() {
    switch (VAR.STATUS_PAGE) {
        case 0: show_page(2); return;
        case 1: show_page(1); return;
        case 2: show_page(3); return;
        case 3: show_page(4); return;
        case 4: show_page(2); return;
        default: return;
    }
}

void toggle(int16_t& flag) {
    flag = static_cast<int16_t>(1 - flag);
    redraw();
}

void toggle_graphics() {
    USR.ANSI = static_cast<int16_t>(1 - USR.ANSI);
    if (USR.ANSI == 1) {
        VAR.GRAPHICS_LETTER_S = "G";
        VAR.REMOTE_ECHO_CODES_S = USR.ESC_S + "[0;1;36m";
    } else {
        VAR.GRAPHICS_LETTER_S = USR.ANSI_CODES == 1 ? "A" : "N";
        VAR.REMOTE_ECHO_CODES_S.clear();
    }
    redraw();
}

void sysop_next(const char* letter) {
    g_next_letter = letter;
    SYS_NXT();
    redraw();
}

bool in_table(unsigned char scan) {
    return scan == kAltH || scan == kAltX || scan == kAltN || (scan >= kF1 && scan <= kF10) || scan == kUp ||
           scan == kDown;
}

bool refused(unsigned char scan) {
    switch (scan) {
        case kF5: return VAR.CONSOLE_BUSY == 1;
        case kF8: return VAR.CONSOLE_BUSY != 0;
        case kF9: return VAR.CHAT_ACTIVE == -1 || USR.FORCE_LOCAL_SCREEN == 1;
        case kF10:
            return USR.LOCAL_MODE == 1 || VAR.CHAT_ACTIVE == -1 || USR.LOCAL_SCREEN == 0 || VAR.INPUT_MODE == 0;
        default: return false;
    }
}

void act(unsigned char scan) {
    switch (scan) {
        case kAltH: at_site(60126, next_page); return;
        case kAltX: sysop_next("X"); return;
        case kAltN: sysop_next("N"); return;
        case kF1: if (VAR.STATUS_MODE != 5) at_site(60126, [] { show_page(5); }); return;
        case kF2: if (VAR.STATUS_MODE != 10) at_site(60126, [] { show_page(10); }); return;
        case kF3: at_site(60127, [] { toggle(USR.MUSIC_ON); }); return;
        case kF4: at_site(60127, [] { toggle(USR.PAGE_BELL); }); return;
        case kF5: dos_shell(); return;
        case kF6: at_site(60128, toggle_graphics); return;
        case kF7: at_site(60127, [] { toggle(USR.CALLER_ALARM); }); return;
        case kF8: return_to_bbs(); return;
        case kF9: toggle_local_display(); return;
        case kF10: chat(); return;
        case kUp: at_site(60168, add_five_minutes); return;
        case kDown: at_site(60169, take_minutes); return;
        default: return;
    }
}

void hide_cursor() {
    GETCURSOR();
    platform::local_screen().set_cursor_visible(false);
}

// The colour the door had before the key is the one its next output carries.
void restore_colour_and_cursor(int16_t fore, int16_t back) {
    USR.FORE_COLOR = fore;
    USR.BACK_COLOR = back;
    VAR.LAST_FORE_COLOR = -1;
    SET_COLORS();
    RESTORECURSOR();
}

}  // namespace
}  // namespace gk::sysop

extern "C" void KEY_FUNCT() {
    using namespace gk;
    const std::string& key = VAR.KEY_S;
    if (key.size() != 2 || key[0] != '\0') return;
    const auto scan = static_cast<unsigned char>(key[1]);
    // A refused key leaves the screen as it was, the cursor included.
    if (sysop::in_table(scan) && sysop::refused(scan)) return;
    const int16_t fore = USR.FORE_COLOR, back = USR.BACK_COLOR;
    at_site(60125, sysop::hide_cursor);
    if (!sysop::in_table(scan)) {
        at_site(60187, [&] { sysop::restore_colour_and_cursor(fore, back); });
        return;
    }
    sysop::act(scan);
    at_site(60187, [&] { sysop::restore_colour_and_cursor(fore, back); });
    VAR.KEY_S.clear();
}

extern "C" void SYS_NXT() {
    using namespace gk;
    at_site(60198, [] {
        VAR.SYSOP_NEXT_S = VAR.SYSOP_NEXT_S == sysop::g_next_letter ? " " : sysop::g_next_letter;
        VAR.STATUS_MODE = 2;
        DISPLAY_2425();
    });
}
