#include "daily_check.h"

#include <gatkit37/gatkit37.h>

#include <cstdio>
#include <string>
#include <vector>

#include "error_trap.h"
#include "game_state.h"
#include "ladder_file.h"
#include "logo.h"
#include "score_entry.h"
#include "screen_text.h"
#include "today.h"

namespace zilcho {
namespace {

// The month of the date that ends line 4 (the last period's leader); 0 when
// the line holds no date.
long long month_of_leader(const std::string& leader) {
    return leader.size() < 10 ? 0 : text_value(leader.substr(leader.size() - 10));
}

bool of_another_month(const std::vector<std::string>& head) { return text_value(today_text()) != month_of_leader(head[3]); }

std::string date_text(int month, int day, int year) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

int days_in(int month, int year) {
    if (month == 2 && year % 4 == 0) return 29;
    return static_cast<int>(text_value(std::string("312831303130313130313031").substr(2 * (month - 1), 2)));
}

// The header of the fresh table, with the dates of the month just ended and
// the end of this one, as the kit's own month change records them.
std::string fresh_header(const std::string& today) {
    const int month = static_cast<int>(text_value(today)), year = static_cast<int>(text_value(today.substr(6)));
    const int last_month = month == 1 ? 12 : month - 1, last_year = month == 1 ? year - 1 : year;
    return " 40, 10, 1, 0, 1, 1, 1, 1, 0," + date_text(month, days_in(month, year), year) + "," +
           date_text(last_month, days_in(last_month, last_year), last_year) + "," + date_text(last_month, 1, last_year);
}

// The leader of the month just ended: the first entry of the old table,
// when it holds one (header field 3 counts them), dated today, since the
// date on line 4 is what tells the table's month.
std::string old_leader(const std::vector<std::string>& old, const std::string& empty_entry, const std::string& today) {
    const std::string& header = old[0];
    const std::size_t third = header.find(',', header.find(',') + 1);
    const bool stored = third != std::string::npos && text_value(header.substr(third + 1)) > 0;
    if (!stored || old.size() < 9 || old[7].size() < 10) return empty_entry;
    return old[7].substr(0, old[7].size() - 10) + today;
}

// The table starts afresh: one empty entry dated today, so that the kit sees
// a table of the current month, the leader of the month just ended kept for
// lists and bulletins, and no colour bulletin. The month is looked at again
// under the table's lock, so that only the first node of a new month resets
// it; false when another node already has.
bool monthly_reset() {
    auto& usr = GATEKIT_USR;
    bool reset = false;
    usr.ERR_CONTEXT = 70;
    usr.ERR_RETRIES = 0;
    at_line(310, [&] {
        LadderLock lock;
        const std::vector<std::string> old = read_ladder_lines(5);
        if (!of_another_month(old)) return;
        const std::string today = today_text();
        const std::string empty_entry = "0,No Name,,,,," + today;
        replace_ladder({fresh_header(today), old[1], "", old_leader(old, empty_entry, today), old[4],
                        "                  No. Names                             Scores",
                        "                  --------------------------------------------", empty_entry, ""});
        reset = true;
    });
    usr.ERR_CONTEXT = 0;
    return reset;
}

void read_callers_entry() {
    GET_SCORE();
    game().set_score = GATEKIT_USR.SCORE;
    game().round = stored_round();
}

void welcome_screen() {
    auto& usr = GATEKIT_USR;
    const std::string indent(9, ' ');
    CLR_SCRN();
    place(7, 1);
    const std::string welcome = indent + usr.FIRST_NAME_S + ", welcome to ZILCHO on ";
    piece(welcome, kWhite);
    // The name and its point stay inside the frame, whose right side is column 74.
    line(fitting(usr.BBS_NAME_S, welcome.size() + 1, 72) + ".", kGreen);
    line("", kDefault);
    piece(indent + "Your High Score so far is", kCyan);
    piece(number_text(static_cast<long long>(game().set_score)), kRed);
    line(". ", kCyan);
    piece(indent + "You still have ", kCyan);
    piece(number_text(4 - game().round), kYellow);
    line(" round(s) to play today.", kCyan);
    line(indent + "Do you think you can beat it this time????", kCyan);
    line("", kDefault);
    line(indent + "Well Good Luck!!!!!", kWhite);
    line("", kDefault);
    line(indent + "Oh, BTW, the Scores do get cleared out at the 1st of the month.", kYellow);
    line(indent + "So don't give up, you still got a chance to make it on top.", kYellow);
    frame_animation();
    game().set_score = 0;
    ENTER();
}

}  // namespace

void daily_check() {
    std::vector<std::string> head;
    at_line(300, [&] { head = read_ladder_lines(4); });
    if (!of_another_month(head) || !monthly_reset()) read_callers_entry();
    const std::string today = today_text();
    GameState& state = game();
    const std::string& entry_date = GATEKIT_USR.ENTRY_DATE_S;
    if (today == entry_date && state.round > kLastRound) state.play_blocked = true;
    if (today != entry_date) state.round = 1;
    welcome_screen();
}

}  // namespace zilcho
