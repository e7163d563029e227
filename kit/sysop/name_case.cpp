// NAMEG: a name in IN.TEXT$ put into name case, capital initials: the first
// word, and in the rest the first letter, the letter after its first blank
// and the letter after its first apostrophe (O'Brien).
#include <string>

#include "base/error.h"
#include "base/state.h"

namespace {

void capital_after(std::string& text, char mark) {
    std::size_t at = text.find(mark);
    if (at != std::string::npos && at + 1 < text.size()) {
        std::string letter = text.substr(at + 1, 1);
        UCONV(letter);
        text[at + 1] = letter[0];
    }
}

// All but the first character in lower case.
void lower_after_first(std::string& text) {
    if (text.size() < 2) return;
    std::string tail = text.substr(1);
    LCONV(tail);
    text.replace(1, std::string::npos, tail);
}

}  // namespace

extern "C" void NAMEG() {
    gk::at_site(60501, [] {
        std::string& name = gk::USR.IN_TEXT_S;
        TRUN(name);
        UCONV(name);
        const std::size_t blank = name.find(' ');
        std::string first = name.substr(0, blank);
        if (blank == std::string::npos) {
            lower_after_first(first);
            name = first;
            return;
        }
        std::string rest = name.substr(blank + 1);
        lower_after_first(rest);
        capital_after(rest, ' ');
        capital_after(rest, '\'');
        TRUN(rest);
        lower_after_first(first);
        TRUN(first);
        name = first + " " + rest;
        TRUN(name);
    });
}
