/*
 * Builds the title as a Picture of coloured rows, then shows it and reads the caller's answer.
 * Each row comes out 79 columns wide: most pass through framed, which sets the side bars and
 * centres what a callback adds, while the edge and shading rows are put together directly.
 * title_picture stacks 20 such rows from top to bottom and touches no shared state. title_screen
 * picks the plain or the coloured writer from GATEKIT_USR and afterwards looks at the answer
 * there.
 */
#include "title.h"

#include <gatkit37/gatkit37.h>

#include <array>
#include <string>

#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int kWidth = 79;
constexpr int kInside = kWidth - 2;

constexpr Ink kFrame{kBlue, kBlack};
constexpr Ink kLetter{kRed, kBlack};
constexpr Ink kHighlight{kWhite, kRed};
constexpr Ink kShine{kWhite, kBlack};
constexpr Ink kSlogan{kYellow, kBlack};
constexpr Ink kSloganWord{kRed, kBlack};
constexpr Ink kSloganEnd{kWhite, kBlack};
constexpr Ink kBlank{kDefault, kBlack};

// The title word, five rows of blocks; the top row is drawn as highlights.
constexpr int kLetterRows = 5;
// All five rows of a letter need the same width, because letter_row measures and centres each row
// separately; a row one cell short would shift the letters after it. The widths 9, 6, 8, 8, 9 and
// 9 make 49 columns.
constexpr std::array<std::array<const char*, kLetterRows>, 6> kLetters{{
    {"█████████", "     ▄█▀ ", "   ▄█▀   ", " ▄█▀     ", "█████████"},
    {"██████", "  ██  ", "  ██  ", "  ██  ", "██████"},
    {"██      ", "██      ", "██      ", "██      ", "████████"},
    {"████████", "██      ", "██      ", "██      ", "████████"},
    {"██     ██", "██     ██", "█████████", "██     ██", "██     ██"},
    {"█████████", "██     ██", "██     ██", "██     ██", "█████████"},
}};

// UTF-8 characters of a letter row, one by one.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < utf8.size();) {
        // Text here is ASCII or box and block characters, which take three bytes in UTF-8; a
        // character of two or four bytes would be cut in the wrong place.
        std::size_t length = static_cast<unsigned char>(utf8[i]) < 0x80 ? 1 : 3;
        all.push_back(utf8.substr(i, length));
        i += length;
    }
    return all;
}

int width_of(const std::string& utf8) { return static_cast<int>(characters(utf8).size()); }

// A row of the frame: "║", the contents centred, "║".
template <class Fill>
PictureRow framed(int content_width, Fill fill) {
    PictureRow row;
    row.add("║", kFrame);
    // An odd remainder goes to the right: 38 columns of content leave 39, so 19 blanks come before
    // it and pad_to supplies the other 20. content_width must match what fill adds, or the row is
    // off centre.
    int left = (kInside - content_width) / 2;
    row.add(std::string(static_cast<std::size_t>(left), ' '), kBlank);
    fill(row);
    row.pad_to(kWidth - 1, kBlank);
    row.add("║", kFrame);
    return row;
}

PictureRow empty_row() {
    return framed(0, [](PictureRow&) {});
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

PictureRow edge_row(const char* left, const char* right) {
    PictureRow row;
    row.add(left, kFrame).add(repeated("═", kInside), kFrame).add(right, kFrame);
    return row;
}

PictureRow shading_row() {
    PictureRow row;
    // The bar and five shades fill 6 columns at either end, so the padding stops at column 73 and
    // the row still ends at 79.
    row.add("║", kFrame).add(" ░▒▓█", kShine).pad_to(kWidth - 6, kBlank).add("█▓▒░ ", kShine).add("║", kFrame);
    return row;
}

PictureRow letter_row(int letter_row_number) {
    int width = 0;
    for (const auto& letter : kLetters) width += width_of(letter[static_cast<std::size_t>(letter_row_number)]);
    // Five gaps of two blanks bring the 49 columns of letters to 59, which leaves 9 blanks on the
    // left.
    width += 2 * (static_cast<int>(kLetters.size()) - 1);
    return framed(width, [&](PictureRow& row) {
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            if (i > 0) row.add("  ", kBlank);
            for (const std::string& cell : characters(kLetters[i][static_cast<std::size_t>(letter_row_number)])) {
                if (cell == " ") row.add(cell, kBlank);
                else if (letter_row_number == 0) row.add("▀", kHighlight);
                else row.add(cell, kLetter);
            }
        }
    });
}

// A small double frame around lines of pieces, centred in the picture.
Picture small_frame(int inside, const std::vector<std::vector<Piece>>& lines) {
    // The pieces of each line must add up to exactly inside columns, since nothing here pads them;
    // a shorter line would pull its right bar inwards. The two extra columns given to framed are
    // the small frame's own bars.
    Picture rows;
    auto edge = [&](const char* left, const char* right) {
        return framed(inside + 2, [&](PictureRow& row) {
            row.add(left, kFrame).add(repeated("═", inside), kFrame).add(right, kFrame);
        });
    };
    rows.push_back(edge("╔", "╗"));
    for (const auto& parts : lines)
        rows.push_back(framed(inside + 2, [&](PictureRow& row) {
            row.add("║", kFrame);
            for (const Piece& part : parts) row.add(part.text, part.ink);
            row.add("║", kFrame);
        }));
    rows.push_back(edge("╚", "╝"));
    return rows;
}

void append(Picture& picture, const Picture& more) { picture.insert(picture.end(), more.begin(), more.end()); }

}  // namespace

Picture title_picture() {
    Picture picture;
    picture.push_back(edge_row("╔", "╗"));
    picture.push_back(shading_row());
    picture.push_back(empty_row());
    for (int row = 0; row < kLetterRows; ++row) picture.push_back(letter_row(row));
    picture.push_back(empty_row());
    append(picture, small_frame(13, {{{" Version 2.0 ", kShine}}}));
    picture.push_back(empty_row());
    append(picture, small_frame(36, {{{"  Can you Guess the 3-Digit Number  ", kSlogan}},
                                     {{"     or will You get ", kSlogan},
                                      {"ZILCHO", kSloganWord},
                                      {" !!!", kSloganEnd},
                                      {"     ", kSlogan}}}));
    picture.push_back(empty_row());
    picture.push_back(shading_row());
    picture.push_back(edge_row("╚", "╝"));
    return picture;
}

void title_screen() {
    if (GATEKIT_USR.ANSI == 0) write_plain(title_picture());
    else write_in_colour(title_picture());
    place(22, 1);
    MORE();
    // The prompt's answer is read from the shared IN_TEXT_S, so this test has to follow MORE
    // directly.
    if (GATEKIT_USR.IN_TEXT_S == "E") EXITG();
}

}  // namespace zilcho
