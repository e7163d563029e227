// Letter case of texts: whole texts, a capitalised word, a name spread wide.
#include "base/state.h"

extern "C" void UCONV(std::string& text) { QUPPER(text); }

extern "C" void LCONV(std::string& text) { QLOWER(text); }

extern "C" void CAPS() {
    std::string& word = gk::USR.IN_TEXT_S;
    if (word.empty()) return;
    LCONV(word);
    std::string first = word.substr(0, 1);
    UCONV(first);
    word[0] = first[0];
}

extern "C" void WIDE_NAME() {
    std::string& name = gk::USR.OUT_TEXT_S;
    UCONV(name);
    std::string wide;
    for (char c : name) {
        if (!wide.empty()) wide += ' ';
        wide += c;
    }
    name = wide;
}
