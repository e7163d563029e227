/*
 * Small text routines for drop-file fields that return new strings and leave the caller's text as
 * it was, plus a file check by name.
 */
#include "base/state.h"
#include "dropfile/drop_file.h"

namespace gk::dropfile {

std::string trimmed(std::string text) {
    TRUN(text);
    return text;
}

std::string upper(std::string text) {
    UCONV(text);
    return text;
}

std::string mid(std::string_view text, std::size_t start, std::size_t count) {
    // Positions count from 1: ABCD from 3 for 5 gives CD.
    if (start < 1 || start > text.size()) return {};
    return std::string(text.substr(start - 1, count));
}

std::string fit(std::string_view text, std::size_t width) {
    std::string fitted(text.substr(0, width));
    fitted.resize(width, ' ');
    return fitted;
}

void check_file(const std::string& name) {
    std::string file = name;
    int16_t found = 0;
    CHECK_FILE(file, found);
}

}  // namespace gk::dropfile
