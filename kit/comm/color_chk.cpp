// COLOR.CHK: writes OUT.TEXT$ without a line end, the brackets in white and
// the text inside them coloured by character class: capitals cyan, small
// letters green, digits red (each with a second colour for when it is the
// caller's colour), spaces like the character before. Text outside brackets
// keeps the caller's colour.
#include <string>
#include <string_view>
#include <vector>

#include "comm/output_channels.h"
#include "base/state.h"

namespace {

constexpr int16_t kWhite = 7;
constexpr std::string_view kOpening = "([<";
constexpr std::string_view kClosing = ")]>";

struct Classes {
    int16_t own;             // the caller's colour
    bool small_as_capitals;  // BRIGHT was 2: small letters take the capitals' colours
};

int16_t class_colour(char ch, int16_t before, const Classes& classes) {
    auto pick = [&](int16_t colour, int16_t instead) { return colour == classes.own ? instead : colour; };
    if (ch >= 'A' && ch <= 'Z') return pick(6, 3);
    if (ch >= 'a' && ch <= 'z') return classes.small_as_capitals ? pick(6, 3) : pick(2, 5);
    if (ch >= '0' && ch <= '9') return pick(1, 4);
    if (ch == ' ') return before;
    return classes.own;
}

// One piece, written like OUT.NCR writes it but without bell or music.
void send_piece(const std::string& piece) {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    usr.OUT_TEXT_S = piece;
    if (usr.LOCAL_MODE == 0) {
        CHECK_CARRIER();
        gk::write_to_caller(60186, "", "");
    }
    gk::write_to_local_screen(piece, "");
    usr.OUT_TEXT_S.clear();
    var.REMOTE_CODES_S.clear();
    var.LOCAL_CODES_S.clear();
    usr.BLINK = 0;
    usr.TAB_COL = 1;
}

void write_in(const std::string& piece, int16_t colour, bool blink = false) {
    gk::USR.FORE_COLOR = colour;
    gk::USR.BLINK = blink ? 1 : 0;
    SET_COLORS();
    send_piece(piece);
}

// The text before a closing bracket, in runs of one colour each.
void write_by_class(std::string_view text, const Classes& classes, bool blink) {
    std::string run;
    int16_t run_colour = classes.own;
    for (char ch : text) {
        int16_t colour = class_colour(ch, run_colour, classes);
        if (colour != run_colour && !run.empty()) {
            write_in(run, run_colour, blink);
            run.clear();
        }
        run_colour = colour;
        run += ch;
    }
    if (!run.empty()) write_in(run, run_colour, blink);
}

}  // namespace

extern "C" void COLOR_CHK() {
    auto& usr = gk::USR;
    Classes classes{usr.FORE_COLOR, usr.BRIGHT == 2};
    if (classes.small_as_capitals) usr.BRIGHT = 1;
    bool blink = usr.BLINK == 1;
    usr.BLINK = 0;
    SCRN_POS();
    if (usr.CENTER_TEXT == 1) CENT(usr.OUT_TEXT_S);
    std::string text = usr.OUT_TEXT_S;
    send_piece("");  // the pending codes, a position first among them
    gk::VAR.LAST_FORE_COLOR = -1;

    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t opening = rest.find_first_of(kOpening);
        std::size_t closing = rest.find_first_of(kClosing);
        if (opening != std::string_view::npos && closing != std::string_view::npos && closing > opening) {
            write_in(std::string(rest.substr(0, opening)), classes.own);
            write_in(std::string(1, rest[opening]), kWhite);
            rest.remove_prefix(opening + 1);
        } else if (closing != std::string_view::npos) {
            write_by_class(rest.substr(0, closing), classes, blink);
            write_in(std::string(1, rest[closing]), kWhite);
            rest.remove_prefix(closing + 1);
        } else {
            write_in(std::string(rest), classes.own);
            break;
        }
    }
    usr.FORE_COLOR = classes.own;
}
