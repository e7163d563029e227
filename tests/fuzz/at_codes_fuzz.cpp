// Fuzzes the @-macro and @X colour-code expansion with texts no door should
// show. The input is split at its first zero byte: what comes before is the
// caller's first name (a value that may itself hold macros and codes), the
// rest is the text. The text is expanded as a door does it, macros first,
// then the colour codes, and its last piece is written with OUT.PUT, in local
// mode with the local screen as the only output.
//
// A failure the kit reports ends the door, which is fine; a crash, a hang or
// a sanitizer report is not, nor a whole @X code left in a text the macros
// put nothing into.
#include <cstdint>
#include <string>

#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace {

struct ProgramEnd {};

void set_local_output() {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    usr.ESC_S = "\x1b";
    usr.CR_S = "\r";
    usr.LF_S = "\n";
    usr.CRLF_S = "\r\n";
    usr.ANSI = 1;
    usr.LOCAL_MODE = 1;
    usr.LOCAL_SCREEN = 1;
    usr.AT_CODES = 1;
    var.LOCAL_COLOR = -1;
    usr.FORE_COLOR = 3;
    usr.TAB_COL = 1;
    var.LAST_FORE_COLOR = -1;
    var.WINDOW_BOTTOM = 23;
    var.CODE_FORE = 3;
    var.CODE_BRIGHT = 1;
    usr.LAST_NAME_S = "DOE";
    usr.CITY_S = "SPRINGFIELD";
    usr.EXPIRE_DATE_S = "12-31-27";
    usr.SECS_LEFT = 1800;
}

bool holds_colour_code(const std::string& text) {
    for (std::size_t at = text.find("@X"); at != std::string::npos; at = text.find("@X", at + 1))
        if (at + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 3])))
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    gk::platform::set_end_program_hook([](int) { throw ProgramEnd{}; });
    gk::platform::set_pause_hook([](double) {});
    gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 10, 0, 0, 0}; });
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    set_local_output();

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    gk::USR.FIRST_NAME_S = input.substr(0, split);
    gk::USR.OUT_TEXT_S = split == std::string::npos ? "" : input.substr(split + 1);
    try {
        const std::string typed = gk::USR.OUT_TEXT_S;
        CHECK_FOR_AT_MACROS();
        const bool macros_put_in_nothing = gk::USR.OUT_TEXT_S == typed;
        CHECK_FOR_AT_COLORS();
        // A code that a macro's value helped to spell is shown as typed.
        if (macros_put_in_nothing && holds_colour_code(gk::USR.OUT_TEXT_S)) __builtin_trap();
        OUT_PUT();
    } catch (const ProgramEnd&) {
    }
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    return 0;
}
