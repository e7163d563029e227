/*
 * Prints console texts by loading colour and text into shared USR and VAR fields and then calling
 * an output routine that takes no arguments. The colours stay set afterwards.
 */
#include "sysop/console_text.h"

#include "base/state.h"
#include "platform/screen.h"

namespace gk::sysop {
namespace {

void set_text(int16_t colour, const std::string& text) {
    USR.FORE_COLOR = colour;
    USR.BACK_COLOR = 0;
    USR.OUT_TEXT_S = text;
}

}  // namespace

void say(int16_t colour, const std::string& text) {
    set_text(colour, text);
    OUT_NCR();
}

void say_line(int16_t colour, const std::string& text) {
    set_text(colour, text);
    OUT_PUT();
}

void local_line(const std::string& text, bool centred) {
    USR.FORE_COLOR = kWhite;
    USR.BACK_COLOR = 0;
    USR.CENTER_TEXT = centred ? 1 : 0;
    VAR.SCRN_TEXT_S = text;
    OUT_PUT_SCRN();
    // Cleared again so that later output is not centred too.
    USR.CENTER_TEXT = 0;
}

void say_door_resumed() {
    say(kWhite, "The ");
    say(kCyan, USR.PROG_NAME_S);
    say_line(kWhite, " door program has been resumed . . .");
    say_line(kWhite, "");
}

void blank_local_screen() {
    VAR.WINDOW_BOTTOM = 25;
    int16_t white = 7, black = 0, attribute = 0, top = 1, left = 1, bottom = 25, right = 80, all = 0;
    // QATTR fills in the attribute that QSCROLL blanks with, so it has to run first.
    QATTR(white, black, attribute);
    QSCROLL(top, left, bottom, right, attribute, all);
    platform::local_screen().move_cursor(1, 1);
    // Keeps the recorded cursor position in step with the move just made.
    VAR.CURSOR_ROW = 1;
    VAR.CURSOR_COL = 1;
}

}  // namespace gk::sysop
