// SET.COLORS: the ANSI colour codes for the next output, one for the caller
// (only when the caller has ANSI) and one for the local screen, built only
// when the colour differs from the one the last codes were built for.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/state.h"
#include "text/colour_digits.h"

namespace {

constexpr int32_t kSite = 60550;

// The bright and blink flags of the last codes; LAST.FORE.COLOR and
// LAST.BACK.COLOR are the shared part of that record.
struct LastFlags {
    int16_t bright = 0;
    int16_t blink = 0;
};
LastFlags last;

bool colour_unchanged() {
    return gk::USR.FORE_COLOR == gk::VAR.LAST_FORE_COLOR && gk::USR.BACK_COLOR == gk::VAR.LAST_BACK_COLOR &&
           gk::USR.BRIGHT == last.bright && gk::USR.BLINK == last.blink;
}

// PC numbering: foreground +16 blink, +8 bright, then attribute digits. The
// door's numbers are parked in the code colour elements and put back after.
void translate_pc_colours() {
    auto& usr = gk::USR;
    gk::VAR.CODE_FORE = usr.FORE_COLOR;
    gk::VAR.CODE_BACK = usr.BACK_COLOR;
    if (usr.FORE_COLOR >= 16) {
        usr.FORE_COLOR -= 16;
        usr.BLINK = 1;
    }
    if (usr.FORE_COLOR >= 8) {
        usr.FORE_COLOR -= 8;
        usr.BRIGHT = 1;
    }
    // A background of 8-15 is the PC attribute's blink bit over colours 0-7.
    if (usr.BACK_COLOR >= 8 && usr.BACK_COLOR <= 15) {
        usr.BACK_COLOR -= 8;
        usr.BLINK = 1;
    }
    usr.FORE_COLOR = gk::pc_digit_value(gk::colour_code_digit(usr.FORE_COLOR));
    usr.BACK_COLOR = gk::pc_digit_value(gk::colour_code_digit(usr.BACK_COLOR));
}

// Built in place: the codes change with nearly every line of a listing.
// `flags` is "[0" and the bright and blink numbers.
void colour_code(std::string& code, std::string_view flags, int16_t fore, int16_t back) {
    char text[16];
    flags.copy(text, flags.size());
    const char tail[] = {';', '3', gk::colour_code_digit(fore), ';', '4', gk::colour_code_digit(back), 'm'};
    std::copy(std::begin(tail), std::end(tail), text + flags.size());
    code.assign(gk::USR.ESC_S).append(text, flags.size() + sizeof tail);
}

void build_codes() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    if (usr.PC_COLORS == 1) translate_pc_colours();
    if (var.LOCAL_COLOR == 0) {
        if (usr.FORE_COLOR != 0) usr.FORE_COLOR = 7;
        if (usr.BACK_COLOR != 0) usr.BACK_COLOR = 7;
    }
    if (usr.BACK_COLOR == usr.FORE_COLOR) usr.BACK_COLOR = 0;
    char flags[6] = {'[', '0'};
    std::size_t size = 2;
    auto add_flag = [&](char number) {
        flags[size++] = ';';
        flags[size++] = number;
    };
    if (usr.BRIGHT == 1 && usr.FORE_COLOR != 0) add_flag('1');
    if (usr.BLINK == 1) add_flag('5');
    const std::string_view start(flags, size);
    var.REMOTE_CODES_S.clear();
    if (usr.ANSI == 1) colour_code(var.REMOTE_CODES_S, start, usr.FORE_COLOR, usr.BACK_COLOR);
    if (var.LOCAL_COLOR == -1)
        colour_code(var.LOCAL_CODES_S, start, usr.FORE_COLOR, usr.BACK_COLOR);
    else
        colour_code(var.LOCAL_CODES_S, start, static_cast<int16_t>(usr.DEFAULT_COLOR % 8), 0);
}

void record_colour() {
    auto& usr = gk::USR;
    gk::VAR.LAST_FORE_COLOR = usr.FORE_COLOR;
    gk::VAR.LAST_BACK_COLOR = usr.BACK_COLOR;
    last = {usr.BRIGHT, usr.BLINK};
    if (usr.PC_COLORS == 1) {
        usr.FORE_COLOR = gk::VAR.CODE_FORE;
        usr.BACK_COLOR = gk::VAR.CODE_BACK;
    }
}

}  // namespace

extern "C" void SET_COLORS() {
    gk::at_site(kSite, [] {
        if (!colour_unchanged()) build_codes();
        record_colour();
    });
}
