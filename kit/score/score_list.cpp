// The list of a score table offered to the caller: a page heading, ten entry
// lines and a footing a page, ENTER after the last page and MORE between
// pages, where "E" ends the list.
#include <string>

#include "base/state.h"
#include "score/score_list.h"
#include "score/score_pieces.h"

namespace gk::score {
namespace {

constexpr int kLinesPerPage = 10;

// OUT_NCR keeps the line open for the next piece; write_line ends it through OUT_PUT.
void write_piece(int16_t colour, const std::string& text) {
    USR.FORE_COLOR = colour;
    USR.OUT_TEXT_S = text;
    OUT_NCR();
}

void write_line(int16_t colour, const std::string& text) {
    USR.FORE_COLOR = colour;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void write_empty_line() {
    USR.OUT_TEXT_S.clear();
    OUT_PUT();
}

bool caller_wants_list() {
    write_empty_line();
    USR.FORE_COLOR = 2;
    USR.OUT_TEXT_S = "Do you want to see the" + USR.SCORE_LABEL_S + " list (Y/n) ";
    COLOR_CHK();
    GET_KEYECHO();
    // Only the exact text "N" declines; an empty answer shows the list.
    if (USR.IN_TEXT_S == "N") return false;
    write_empty_line();
    return true;
}

void write_page_heading(const ScoreTable& table, const LeaderLines& leaders) {
    CLR_SCRN();
    write_empty_line();
    USR.FORE_COLOR = 5;
    USR.OUT_TEXT_S = table.title.substr(0, 79);
    COLOR_CHK();
    write_empty_line();
    write_empty_line();
    for (const std::string& line : leaders.current) write_line(7, line);
    write_empty_line();
    write_line(1, table.heading);
    write_line(6, table.underline);
}

void write_page_footing(const ScoreTable& table) {
    write_empty_line();
    write_line(5, table.closing.substr(0, 79));
    write_empty_line();
}

// Places count from 1, and entry_line indexes the entries unchecked, so n must not pass the places
// the table holds.
void write_entry_line(const ScoreTable& table, int n) {
    EntryLine line = entry_line(table, n);
    write_piece(3, line.indent_and_position);
    write_piece(2, line.name + line.filler);
    // One piece is held back so that the last one, whichever it is, ends the line. With two
    // fields, the score and field 1 go out as pieces and field 2 through write_line; with none,
    // the score itself ends the line.
    std::string last = line.score;
    for (const std::string& field : line.fields) {
        write_piece(7, last);
        last = field;
    }
    write_line(7, last);
}

void end_with_enter() {
    write_empty_line();
    ENTER();
}

}  // namespace

void offer_list(const ScoreTable& table) {
    if (!caller_wants_list()) return;
    const LeaderLines leaders = leader_lines(table);
    write_page_heading(table, leaders);
    int on_page = 0;
    // With 25 shown, MORE follows entries 10 and 20, and the last five get their footing after the
    // loop. With 20, the second full page ends with ENTER in here.
    for (int n = 1; n <= table.shown; ++n) {
        write_entry_line(table, n);
        if (++on_page < kLinesPerPage) continue;
        // Reset before the break too, or a full last page would get a second footing and ENTER
        // below.
        on_page = 0;
        write_page_footing(table);
        if (n == table.shown) {
            end_with_enter();
            break;
        }
        MORE();
        if (USR.IN_TEXT_S == "E") return;
        write_page_heading(table, leaders);
    }
    // Only a partly filled page is still open here.
    if (on_page > 0) {
        write_page_footing(table);
        end_with_enter();
    }
    write_empty_line();
}

}  // namespace gk::score
