#include "daily_check.h"

#include <gatkit37/gatkit37.h>

#include <string>
#include <vector>

#include "error_trap.h"
#include "game_state.h"
#include "ladder_file.h"
#include "logo.h"
#include "screen_text.h"
#include "today.h"

namespace zilcho {
namespace {

constexpr int16_t kLastRound = 3;

// The month of the date that ends line 4 (the last period's leader); 0 when
// the line holds no date.
long long month_of_leader(const std::string& leader) {
    return leader.size() < 10 ? 0 : text_value(leader.substr(leader.size() - 10));
}

// The table starts afresh: one empty entry dated today, so that the kit sees
// a table of the current month, and no colour bulletin.
void monthly_reset() {
    auto& usr = GATEKIT_USR;
    usr.ERR_CONTEXT = 70;
    usr.ERR_RETRIES = 0;
    at_line(310, [] {
        LadderLock lock;
        std::vector<std::string> old = read_ladder_lines(5);
        const std::string empty_entry = "0,No Name,,,,," + today_text();
        replace_ladder({" 40, 10, 1, 0, 1, 1, 1, 1, 0,08-31-1991,07-31-1991,07-01-1991", old[1], "", empty_entry,
                        old[4], "                  No. Names                             Scores",
                        "                  --------------------------------------------", empty_entry, ""});
    });
    usr.ERR_CONTEXT = 0;
}

void read_callers_entry() {
    auto& usr = GATEKIT_USR;
    GET_SCORE();
    game().set_score = usr.SCORE;
    game().round = static_cast<int16_t>(text_value(usr.SCORE_FIELD1_S));
}

void welcome_screen() {
    auto& usr = GATEKIT_USR;
    const std::string indent(9, ' ');
    CLR_SCRN();
    place(7, 1);
    piece(indent + usr.FIRST_NAME_S + ", welcome to ZILCHO on ", kWhite);
    line(usr.BBS_NAME_S + ".", kGreen);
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
    const std::string today = today_text();
    if (text_value(today) != month_of_leader(head[3])) {
        monthly_reset();
    } else {
        read_callers_entry();
    }
    GameState& state = game();
    // A stored round below 1 (none yet, or a mangled entry) is the first.
    if (state.round < 1) state.round = 1;
    const std::string& entry_date = GATEKIT_USR.ENTRY_DATE_S;
    if (today == entry_date && state.round > kLastRound) state.play_blocked = true;
    if (today != entry_date) state.round = 1;
    welcome_screen();
}

}  // namespace zilcho
