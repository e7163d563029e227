// A picture of the game's: rows of text pieces, each piece in a colour on a
// background. Written whole (one line per row, default colours) for a caller
// without ANSI, or piece by piece in its colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zilcho {

struct Ink {
    int16_t fore;
    int16_t back;
};

struct Piece {
    std::string text;  // CP437
    Ink ink;
};

class PictureRow {
public:
    // Adds UTF-8 text drawn in the given ink.
    PictureRow& add(const std::string& utf8, Ink ink);
    // Blanks up to the given width.
    PictureRow& pad_to(int width, Ink ink);
    int width() const { return width_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    std::string text() const;

private:
    std::vector<Piece> pieces_;
    int width_ = 0;
};

using Picture = std::vector<PictureRow>;

void write_plain(const Picture& picture);
void write_in_colour(const Picture& picture);

}  // namespace zilcho
