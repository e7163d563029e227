// HIGH.SCORE and the routines that ask it for one thing: each sets its
// request flag, and the worker reads the table, acts on the request, writes
// the table when it changed, and forgets it.
//
// On a network of nodes the table stays locked from the read to the write,
// so that two nodes posting at once cannot lose one of the posts. Inside the
// lock there is only file work: what the caller is told, and the list, come
// once the lock is let go.
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/numtext.h"
#include "base/state.h"
#include "platform/files.h"
#include "score/score_list.h"
#include "score/score_table.h"
#include "score/table_period.h"

namespace gk::score {
namespace {

enum class Request { put_score, get_player2, put_player2, swap_players, get_score, show_score, post };

// The working values of one call: the player's name and score text, and the
// entry built from them with the extra fields and today's date.
struct Player {
    std::string name;
    std::string entry;
};

struct Found {
    int slot = 0;
    double score = 0;
};

// What the caller is told after a lookup or a post: nothing; the empty
// lines alone; or one of the two messages between them.
enum class News { none, quiet, new_name, new_high_score };

// One call of the worker: the table read, whether it is the table as this
// node last saw it (so that the door's slots still name its entries), and
// what the caller is told once the lock is let go.
struct Call {
    Player player;
    ScoreTable table;
    bool as_seen = false;
    News news = News::none;
};

// The score file's lines as this node last read or wrote them.
struct Seen {
    std::string file;
    std::vector<std::string> lines;
};
Seen seen;

Request request() {
    if (VAR.PUT_SCORE_REQ == -1) return Request::put_score;
    if (VAR.GET_PLAYER2_REQ == -1) return Request::get_player2;
    if (VAR.PUT_PLAYER2_REQ == -1) return Request::put_player2;
    if (VAR.SWAP_PLAYERS_REQ == -1) return Request::swap_players;
    if (VAR.GET_SCORE_REQ == -1) return Request::get_score;
    return VAR.SHOW_SCORE_REQ == -1 ? Request::show_score : Request::post;
}

bool may_write(Request asked) { return asked != Request::get_player2 && asked != Request::show_score; }

std::string trimmed(std::string text) {
    TRUN(text);
    return text;
}

// Commas separate an entry's fields, so none may stand inside one.
std::string without_commas(std::string text) {
    std::erase(text, ',');
    return text;
}

// A score with two decimals for decimal and money scores, else its number text.
std::string score_text(double score) {
    if (USR.SCORE_DECIMALS != 1 && USR.SCORE_MONEY != 1) return trimmed(number_text(score, true));
    USR.USING_FORMAT_S = std::string(12, '#') + ".##";
    USR.USING_TYPE_S = "#";
    USR.OUT_TEXT_S = number_text(score, true);
    PRINT_USING();
    std::string text = trimmed(USR.OUT_TEXT_S);
    USR.OUT_TEXT_S.clear();
    return text;
}

std::string player_name() {
    if (USR.ALIAS_S.empty()) return trimmed(USR.FULL_NAME_S.substr(0, 25));
    const std::string kept = USR.IN_TEXT_S;
    USR.IN_TEXT_S = USR.ALIAS_S;
    NAMEG();
    std::string name = trimmed(USR.IN_TEXT_S.substr(0, 25));
    USR.IN_TEXT_S = kept;
    return name;
}

std::string joined(const std::string& score, const std::string& name, const std::string& f1, const std::string& f2,
                   const std::string& f3) {
    return score + "," + name + "," + f1 + "," + f2 + "," + f3 + "," + today_text();
}

// The door's extra fields, trimmed, as the entry last read.
void take_player_fields() {
    VAR.ENTRY_FIELD1_S = without_commas(trimmed(USR.SCORE_FIELD1_S));
    VAR.ENTRY_FIELD2_S = without_commas(trimmed(USR.SCORE_FIELD2_S));
    VAR.ENTRY_FIELD3_S = without_commas(trimmed(USR.SCORE_FIELD3_S));
}

Player working_values() {
    take_player_fields();
    Player player;
    player.name = without_commas(player_name());
    player.entry = joined(score_text(USR.SCORE), player.name, VAR.ENTRY_FIELD1_S, VAR.ENTRY_FIELD2_S, VAR.ENTRY_FIELD3_S);
    return player;
}

std::string second_player_entry() {
    return joined(score_text(USR.PLAYER2_SCORE), without_commas(USR.PLAYER2_NAME_S),
                  without_commas(trimmed(USR.PLAYER2_FIELD1_S)), without_commas(trimmed(USR.PLAYER2_FIELD2_S)),
                  without_commas(trimmed(USR.PLAYER2_FIELD3_S)));
}

std::string score_file_name() { return USR.PROGB_S + (USR.SCORE_TYPE == 3 ? "LDR" : "SCR"); }

void take_lock(std::optional<platform::FileLock>& lock) {
    USR.ERR_CONTEXT = 70;
    USR.ERR_RETRIES = 0;
    at_site(61005, [&] { lock.emplace(VAR.SCORE_FILE_S); });
    USR.ERR_CONTEXT = 0;
}

// A missing file ends the door with a message: asked before the lock.
void check_table_file() {
    std::string name = VAR.SCORE_FILE_S;
    int16_t found = 0;
    CHECK_FILE(name, found);
}

void read_table(Call& call) {
    std::vector<std::string> lines = platform::read_lines(VAR.SCORE_FILE_S);
    ScoreTable& table = call.table;
    table = parse_score_table(lines);
    turn_periods(table);
    fill_free_places(table);
    TRUN(table.bulletin);
    TRUN(table.ansi_bulletin);
    USR.SCORE_UNIQUE = table.unique;
    call.as_seen = seen.file == VAR.SCORE_FILE_S && seen.lines == lines;
    seen = {VAR.SCORE_FILE_S, std::move(lines)};
}

void write_table(const ScoreTable& table) {
    std::vector<std::string> lines = score_file_lines(table);
    at_site(61100, [&] { platform::replace_lines(VAR.SCORE_FILE_S, lines); });
    seen = {VAR.SCORE_FILE_S, std::move(lines)};
    write_bulletins(table);
}

std::string& entry_at(ScoreTable& table, int slot) {
    if (slot < 1 || static_cast<std::size_t>(slot) >= table.entries.size()) raise_error(9);
    return table.entries[static_cast<std::size_t>(slot)];
}

// The first entry of 1 to the stored count under the name; its extra fields
// and date become the entry last read.
Found look_up(const ScoreTable& table, const std::string& name) {
    for (int n = 1; n <= table.stored; ++n) {
        const std::string& entry = table.entries[static_cast<std::size_t>(n)];
        std::size_t start = entry.find(',') + 1;
        if (entry.compare(start, entry.find(',', start) - start, name) != 0) continue;
        VAR.ENTRY_FIELD1_S = entry_field(entry, 3);
        VAR.ENTRY_FIELD2_S = entry_field(entry, 4);
        VAR.ENTRY_FIELD3_S = entry_field(entry, 5);
        USR.ENTRY_DATE_S = entry.substr(entry.size() - std::min<std::size_t>(10, entry.size()));
        return {n, text_value(entry)};
    }
    return {};
}

// What a new name must beat: nothing while the table has room, then the last entry.
double qualifying_score(const ScoreTable& table) {
    int at = table.stored >= table.qualifying_size ? table.stored : table.stored + 1;
    return text_value(table.entries[static_cast<std::size_t>(at)]);
}

bool place_after_last_is_free(const ScoreTable& table) {
    return is_empty_entry(table.entries[static_cast<std::size_t>(table.stored) + 1]);
}

// A slot the door was given earlier. While the table is the one this node
// last saw, the slot is the door's. When another node has changed it since,
// an entry there that names someone else is taken as moved, and the name's
// entry is found again; a slot past the stored entries is left as it is.
int current_slot(const Call& call, int slot, const std::string& name) {
    const ScoreTable& table = call.table;
    if (call.as_seen || slot < 1 || slot > table.stored ||
        entry_field(table.entries[static_cast<std::size_t>(slot)], 2) == name)
        return slot;
    Found found = look_up(table, name);
    return found.slot != 0 ? found.slot : slot;
}

void store_entry(ScoreTable& table, int slot, const std::string& entry) {
    entry_at(table, slot) = entry;
    if (USR.SCORE_SORT == 1) QUICKSTR(table.entries, table.stored);
}

void write_message(const std::string& text) {
    USR.FORE_COLOR = 5;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void write_empty_line() {
    USR.OUT_TEXT_S.clear();
    OUT_PUT();
}

// The news of a lookup or a post, told once the table is let go. A new name
// that GET.SCORE entered is told in one line; all else ends with an empty one.
void tell(Request asked, News news) {
    if (news == News::none) return;
    write_empty_line();
    if (news == News::new_name) write_message("A new name for the" + USR.SCORE_LABEL_S + " list!");
    if (news == News::new_high_score) write_message("A new high score for you!");
    if (asked == Request::post || news != News::new_name) write_empty_line();
}

void tell_score(const Player& player) {
    write_empty_line();
    USR.FORE_COLOR = 5;
    USR.OUT_TEXT_S = "Your score for this game is ";
    OUT_NCR();
    USR.FORE_COLOR = 3;
    USR.OUT_TEXT_S = entry_field(player.entry, 1);
    OUT_NCR();
    write_message(".");
}

void get_score(Call& call) {
    ScoreTable& table = call.table;
    Found found = look_up(table, call.player.name);
    USR.SCORE = found.score;
    if (found.slot == 0) take_player_fields();
    // A two-player table is kept like a high-score table, but a new name gets
    // no entry of its own until a score is posted.
    if (USR.SCORE_TYPE == 2) {
        USR.PLAYER_SLOT = static_cast<int16_t>(found.slot);
    } else if (found.slot != 0) {
        USR.PLAYER_SLOT = static_cast<int16_t>(found.slot);
    } else {
        int old_count = table.stored;
        call.news = News::quiet;
        if (USR.SCORE > qualifying_score(table) || place_after_last_is_free(table)) {
            call.news = News::new_name;
            ++table.stored;
        }
        USR.PLAYER_SLOT = static_cast<int16_t>(old_count + 1);
        entry_at(table, USR.PLAYER_SLOT) = call.player.entry;
        write_table(table);
    }
    USR.SCORE_FIELD1_S = VAR.ENTRY_FIELD1_S;
    USR.SCORE_FIELD2_S = VAR.ENTRY_FIELD2_S;
    USR.SCORE_FIELD3_S = VAR.ENTRY_FIELD3_S;
}

void put_score(Call& call) {
    if (USR.PLAYER_SLOT == 0) return;
    int slot = current_slot(call, USR.PLAYER_SLOT, call.player.name);
    store_entry(call.table, slot, call.player.entry);
    write_table(call.table);
}

void get_player2(Call& call) {
    if (USR.PLAYER2_SLOT == 0) return;
    const std::string& entry = entry_at(call.table, USR.PLAYER2_SLOT);
    USR.PLAYER2_SCORE = text_value(entry);
    USR.PLAYER2_NAME_S = entry_field(entry, 2);
    USR.PLAYER2_FIELD1_S = entry_field(entry, 3);
    USR.PLAYER2_FIELD2_S = entry_field(entry, 4);
    USR.PLAYER2_FIELD3_S = entry_field(entry, 5);
    USR.PLAYER2_DATE_S = entry_field(entry, 6).substr(0, 10);
}

void put_player2(Call& call) {
    if (USR.PLAYER2_SLOT == 0) return;
    int slot = current_slot(call, USR.PLAYER2_SLOT, USR.PLAYER2_NAME_S);
    entry_at(call.table, slot) = second_player_entry();
    write_table(call.table);
}

void swap_players(Call& call) {
    if (USR.PLAYER_SLOT == 0 || USR.PLAYER2_SLOT == 0) return;
    ScoreTable& table = call.table;
    int second = current_slot(call, USR.PLAYER2_SLOT, USR.PLAYER2_NAME_S);
    int first = current_slot(call, USR.PLAYER_SLOT, call.player.name);
    entry_at(table, second) = second_player_entry();
    entry_at(table, first) = call.player.entry;
    std::swap(entry_at(table, first), entry_at(table, second));
    USR.PLAYER_SLOT = static_cast<int16_t>(second);
    USR.PLAYER2_SLOT = static_cast<int16_t>(first);
    write_table(table);
}

// A direct HIGH.SCORE call: the score is entered when it qualifies; the
// table is written unless the score is below what qualifies.
void post_score(Call& call) {
    ScoreTable& table = call.table;
    const double qualifying = qualifying_score(table);
    if (USR.SCORE < qualifying) return;
    Found found = USR.SCORE_UNIQUE == 1 ? look_up(table, call.player.name) : Found{};
    call.news = News::quiet;
    if (found.slot == 0) {
        if (USR.SCORE > qualifying || place_after_last_is_free(table)) {
            call.news = News::new_name;
            ++table.stored;
            store_entry(table, table.stored, call.player.entry);
        }
    } else {
        std::string& entry = entry_at(table, found.slot);
        entry.replace(entry.size() - std::min<std::size_t>(10, entry.size()), std::string::npos, today_text());
        if (USR.SCORE > found.score) {
            call.news = News::new_high_score;
            store_entry(table, found.slot, call.player.entry);
        }
    }
    write_table(table);
}

void act(Request asked, Call& call) {
    switch (asked) {
        case Request::put_score: return at_site(61030, [&] { put_score(call); });
        case Request::get_player2: return at_site(61040, [&] { get_player2(call); });
        case Request::put_player2: return at_site(61050, [&] { put_player2(call); });
        case Request::swap_players: return at_site(61060, [&] { swap_players(call); });
        case Request::get_score: return at_site(61070, [&] { get_score(call); });
        case Request::post: return at_site(61085, [&] { post_score(call); });
        case Request::show_score: return;
    }
}

}  // namespace
}  // namespace gk::score

#define GK_PUBLIC extern "C" __attribute__((visibility("default")))

GK_PUBLIC void HIGH_SCORE() {
    using namespace gk;
    using namespace gk::score;
    if (USR.SCORE_TYPE == 0) return;
    Call call;
    at_site(61000, [&] {
        call.player = working_values();
        VAR.SCORE_FILE_S = score_file_name();
    });
    const Request asked = request();
    if (asked == Request::post) at_site(61080, [&] { tell_score(call.player); });
    at_site(61010, check_table_file);
    {
        std::optional<platform::FileLock> lock;
        if (USR.MULTI_NODE == 1 && may_write(asked)) take_lock(lock);
        at_site(61010, [&] { read_table(call); });
        act(asked, call);
    }
    at_site(61090, [&] { tell(asked, call.news); });
    if (asked == Request::post || asked == Request::show_score) at_site(61200, [&] { offer_list(call.table); });
}

namespace {

void ask(int16_t& flag) {
    flag = -1;
    HIGH_SCORE();
    flag = 0;
}

}  // namespace

GK_PUBLIC void GET_SCORE() {
    gk::USR.SCORE_UNIQUE = 1;
    ask(gk::VAR.GET_SCORE_REQ);
}

GK_PUBLIC void PUT_SCORE() {
    ask(gk::VAR.PUT_SCORE_REQ);
    GET_SCORE();
}

GK_PUBLIC void SHOW_SCORE() { ask(gk::VAR.SHOW_SCORE_REQ); }
GK_PUBLIC void GET_PLAYER2() { ask(gk::VAR.GET_PLAYER2_REQ); }
GK_PUBLIC void PUT_PLAYER2() { ask(gk::VAR.PUT_PLAYER2_REQ); }
GK_PUBLIC void SWAP_PLAYERS() { ask(gk::VAR.SWAP_PLAYERS_REQ); }
