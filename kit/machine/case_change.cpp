// QUPPER and QLOWER: letter case of A to Z only, in place; every other byte
// (code-page letters above 127 included) stays as it is.
#include <gatkit37/gatkit37.h>

extern "C" void QUPPER(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

extern "C" void QLOWER(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}
