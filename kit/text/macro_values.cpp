/*
 * Remembers the latest expansion's text and value ranges in one shared static, each note replacing
 * the one before, so that a later step can ask where characters came from.
 */
#include "text/macro_values.h"

namespace gk {
namespace {

struct LastExpansion {
    std::string text;
    ValuePieces pieces;
};

LastExpansion& last_expansion() {
    static LastExpansion last;
    return last;
}

}  // namespace

bool overlaps(const ValuePieces& pieces, std::size_t at, std::size_t length) {
    for (const auto& [start, end] : pieces)
        if (at < end && at + length > start) return true;
    return false;
}

void note_macro_values(const std::string& expanded, ValuePieces pieces) {
    last_expansion() = {expanded, std::move(pieces)};
}

bool from_macro_value(const std::string& text, std::size_t at, std::size_t length) {
    const LastExpansion& last = last_expansion();
    // Positions fit only the very text noted, so a changed text matches nothing.
    return text == last.text && overlaps(last.pieces, at, length);
}

}  // namespace gk
