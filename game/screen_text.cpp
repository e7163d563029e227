/*
 * Sends texts out through the kit's shared fields: colours, text and place are set first, then an
 * output call uses them. Nothing reaches the screen until that call, so place() must come before
 * the text it is meant for.
 */
#include "screen_text.h"

#include <gatkit37/gatkit37.h>

namespace zilcho {
namespace {

void set_text(const std::string& text, int16_t fore, int16_t back) {
    GATEKIT_USR.FORE_COLOR = fore;
    GATEKIT_USR.BACK_COLOR = back;
    GATEKIT_USR.OUT_TEXT_S = text;
}

}  // namespace

bool plain_caller() { return GATEKIT_USR.ANSI != 1 && GATEKIT_USR.ANSI_CODES != 1; }

// A terminal without ANSI would show the position code as text, so its
// caller gets the texts one after the other instead.
void place(int16_t row, int16_t col) {
    if (plain_caller()) return;
    GATEKIT_USR.SCRN_ROW = row;
    GATEKIT_USR.SCRN_COL = col;
}

std::string fitting(const std::string& text, std::size_t first_col, std::size_t last_col) {
    // Both columns count: 34 to 79 leaves 46 characters. The test comes first because the
    // subtraction is unsigned: from 81 to 79 it would wrap and let the whole text through.
    return first_col > last_col ? std::string() : text.substr(0, last_col - first_col + 1);
}

void piece(const std::string& text, int16_t fore, int16_t back) {
    set_text(text, fore, back);
    OUT_NCR();
}

void line(const std::string& text, int16_t fore, int16_t back) {
    set_text(text, fore, back);
    OUT_PUT();
}

void centred_line(int16_t row, const std::string& text, int16_t fore) {
    place(row, 1);
    GATEKIT_USR.CENTER_TEXT = 1;
    line(text, fore);
}

void centred_piece(int16_t row, const std::string& text, int16_t fore) {
    place(row, 1);
    GATEKIT_USR.CENTER_TEXT = 1;
    piece(text, fore);
}

void end_plain_line() {
    if (plain_caller()) line("", kDefault);
}

void checked_line(const std::string& text, int16_t fore, int16_t back) {
    set_text(text, fore, back);
    // Runs between setting the text and writing it, as it works on the text waiting in OUT_TEXT_S.
    COLOR_CHK();
    OUT_PUT();
}

}  // namespace zilcho
