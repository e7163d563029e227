// The bulletin: the table as a text file for the BBS to show, written with
// every write of the table. With @X codes on, one file carries them; without,
// the file on line 2 is plain and the one on line 3 (when named) has ANSI
// colours.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/state.h"
#include "platform/files.h"
#include "score/score_list.h"
#include "score/score_pieces.h"

namespace gk::score {
namespace {

constexpr int32_t kSite = 61110;

// The six colours, by use: names; bracketed title text and the second
// heading; the first heading; the rest of the title, the last period and the
// closing line; the current leader and positions; brackets, scores, fields.
// Rows of characters: constants of texts would be writable data in every door.
struct Codes {
    char names[10], bracketed[10], heading[10], plain[10], leader[10], bright[10];
};

constexpr Codes kNoCodes{};
constexpr Codes kAtCodes{"@X0A", "@X0B", "@X0C", "@X0D", "@X0E", "@X0F"};
constexpr Codes kAnsiCodes{"\x1b[0;1;32m", "\x1b[0;1;36m", "\x1b[0;1;31m",
                           "\x1b[0;1;35m", "\x1b[0;1;33m", "\x1b[0;1;37m"};

std::string part(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= text.size() || to <= from) return "";
    return text.substr(from, to - from);
}

// The title template with its first bracketed part lit, and a second part
// whose eleventh character becomes "#". A template without brackets, or a
// second part too short to have an eleventh character, keeps its text as
// written.
std::string title_line(const std::string& t, const Codes& c) {
    std::size_t open = t.find('[');
    if (open == std::string::npos) return c.plain + t;
    std::size_t close = std::min(t.find(']', open), t.size());
    std::string line = c.plain + t.substr(0, open) + c.bright + "[" + c.bracketed + part(t, open + 1, close) +
                       c.bright + "]";
    std::size_t second = t.find('[', close);
    if (second == std::string::npos) return line + c.plain + part(t, close + 1, t.size());
    std::size_t second_close = std::min(t.find(']', second), t.size());
    line += c.plain + part(t, close + 1, second) + c.bright + "[" + c.bracketed +
            part(t, second + 1, std::min(second + 11, second_close));
    if (second + 11 < second_close) line += std::string(c.plain) + "#" + c.heading + part(t, second + 12, second_close);
    return line + c.bright + "]" + c.plain + part(t, second_close + 1, t.size());
}

std::vector<std::string> bulletin_text(const ScoreTable& table, const Codes& c) {
    const LeaderLines leaders = leader_lines(table);
    std::vector<std::string> lines{"", title_line(table.title, c),
                                   c.bright + std::string(26, ' ') + "[Posted " + today_text() + " at " + USR.CLOCK_S + "]",
                                   "", c.leader + leaders.current[0], c.leader + leaders.current[1],
                                   "", c.plain + leaders.last_period[0], c.plain + leaders.last_period[1],
                                   "", c.heading + table.heading, c.bracketed + table.underline};
    for (int n = 1; n <= table.shown; ++n) {
        EntryLine entry = entry_line(table, n);
        std::string line = c.leader + entry.indent_and_position + c.names + entry.name + c.bright + entry.filler + entry.score;
        for (const std::string& field : entry.fields) line += c.bright + field;
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back(c.plain + table.closing);
    return lines;
}

// A bulletin is replaced whole, under its own lock on a network of nodes.
void write_bulletin(const std::string& name, const std::vector<std::string>& lines) {
    std::optional<platform::FileLock> lock;
    if (USR.MULTI_NODE == 1) {
        USR.ERR_CONTEXT = 70;
        USR.ERR_RETRIES = 0;
    }
    at_site(kSite, [&] {
        if (USR.MULTI_NODE == 1) lock.emplace(name);
        platform::replace_lines(name, lines);
    });
    USR.ERR_CONTEXT = 0;
}

}  // namespace

void write_bulletins(const ScoreTable& table) {
    if (table.bulletin.empty()) return;
    CVTTIME();
    write_bulletin(table.bulletin, bulletin_text(table, USR.AT_CODES != 0 ? kAtCodes : kNoCodes));
    if (USR.AT_CODES == 0 && !table.ansi_bulletin.empty())
        write_bulletin(table.ansi_bulletin, bulletin_text(table, kAnsiCodes));
}

}  // namespace gk::score
