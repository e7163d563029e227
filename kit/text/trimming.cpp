// Trimming spaces (only character 32 counts as one).
#include <gatkit37/gatkit37.h>

extern "C" void RIGHTTRUN(std::string& text) {
    std::size_t last = text.find_last_not_of(' ');
    // Text of spaces alone gives npos, so the erase starts at 0 and leaves it empty.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

extern "C" void LEFTTRUN(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

extern "C" void TRUN(std::string& text) {
    // Right first: less text is left to move down.
    RIGHTTRUN(text);
    LEFTTRUN(text);
}
