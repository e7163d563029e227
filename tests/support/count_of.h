// How often a piece stands in a text, occurrences not overlapping.
#pragma once

#include <string>

namespace test {

inline int count_of(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

}  // namespace test
