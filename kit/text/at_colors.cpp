// CHECK.FOR.AT.COLORS: acts on the "@X" colour codes of a text shown to the
// caller ("@X" + background digit + foreground digit, PC attribute digits).
// Each piece before a code is written in the colour in force before it; the
// rest of the text stays in OUT.TEXT$ with the last code's colour selected.
//
// Letters a-f count as the digits A-F. A code whose digits are not colour
// digits is no code and stays as typed; a code cut short by the end of the
// text (no more than colour digits after "@X") is dropped. Letters a value
// of the macro expansion put in (a caller's name) are never part of a code.
#include <cctype>
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "text/colour_digits.h"
#include "text/macro_values.h"

namespace {

int16_t digit_value(char digit) {
    return gk::pc_digit_value(static_cast<char>(std::toupper(static_cast<unsigned char>(digit))));
}

void select_code_colour() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    usr.FORE_COLOR = var.CODE_FORE;
    usr.BACK_COLOR = var.CODE_BACK;
    usr.BRIGHT = var.CODE_BRIGHT;
    usr.BLINK = var.CODE_BLINK;
}

void take_code(int16_t back, int16_t fore) {
    auto& var = gk::VAR;
    var.CODE_BRIGHT = fore > 7 ? 1 : 0;
    var.CODE_BLINK = back > 7 ? 1 : 0;
    var.CODE_FORE = static_cast<int16_t>(fore > 7 ? fore - 8 : fore);
    var.CODE_BACK = static_cast<int16_t>(back > 7 ? back - 8 : back);
}

}  // namespace

extern "C" void CHECK_FOR_AT_COLORS() {
    if (gk::USR.AT_CODES == 0) return;
    gk::at_site(60144, [] {
        const std::string text = gk::USR.OUT_TEXT_S;
        std::string rest = text;
        std::size_t from = 0, written = 0;  // written: the characters of text before rest
        for (std::size_t at = rest.find("@X"); at != std::string::npos; at = rest.find("@X", from)) {
            int16_t back = at + 2 < rest.size() ? digit_value(rest[at + 2]) : 0;
            int16_t fore = at + 3 < rest.size() ? digit_value(rest[at + 3]) : 0;
            if (back < 0 || fore < 0 || gk::from_macro_value(text, written + at, 4)) {
                from = at + 2;
                continue;
            }
            if (at + 4 > rest.size()) {
                rest.erase(at);
                break;
            }
            select_code_colour();
            gk::USR.OUT_TEXT_S = rest.substr(0, at);
            OUT_NCR();
            rest.erase(0, at + 4);
            written += at + 4;
            from = 0;
            take_code(back, fore);
        }
        select_code_colour();
        gk::USR.OUT_TEXT_S = rest;
    });
}
