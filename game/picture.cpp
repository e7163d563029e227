/*
 * Builds rows of coloured text and writes them through the screen routines. add() and pad_to()
 * return the row, so calls can be chained.
 */
#include "picture.h"

#include "cp437_text.h"
#include "screen_text.h"

namespace zilcho {

PictureRow& PictureRow::add(const std::string& utf8, Ink ink) {
    std::string text = cp437(utf8);
    // Counted after conversion, when each character is one byte, so the width is in columns.
    width_ += static_cast<int>(text.size());
    // Text in the same ink as the last piece joins it, which saves an output call.
    if (!pieces_.empty() && pieces_.back().ink.fore == ink.fore && pieces_.back().ink.back == ink.back)
        pieces_.back().text += text;
    else
        pieces_.push_back({text, ink});
    return *this;
}

PictureRow& PictureRow::pad_to(int width, Ink ink) {
    if (width > width_) add(std::string(static_cast<std::size_t>(width - width_), ' '), ink);
    return *this;
}

std::string PictureRow::text() const {
    std::string all;
    for (const Piece& part : pieces_) all += part.text;
    return all;
}

void write_plain(const Picture& picture) {
    for (const PictureRow& row : picture) line(row.text(), kDefault);
}

void write_in_colour(const Picture& picture) {
    for (const PictureRow& row : picture) {
        const std::vector<Piece>& parts = row.pieces();
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) piece(parts[i].text, parts[i].ink.fore, parts[i].ink.back);
        // The last piece goes through line() to end the row, so a row needs at least one piece.
        line(parts.back().text, parts.back().ink.fore, parts.back().ink.back);
    }
}

}  // namespace zilcho
