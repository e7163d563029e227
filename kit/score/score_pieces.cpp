#include "score/score_pieces.h"

#include <algorithm>

#include "base/numtext.h"
#include "base/state.h"

namespace gk::score {
namespace {

constexpr int kFieldWidth = 11;

std::string centred(const std::string& line) {
    int length = static_cast<int>(line.size());
    return std::string(static_cast<std::size_t>(std::max(0, (80 - length) / 2)), ' ') + line;
}

std::string units() { return USR.SCORE_UNITS_S.empty() ? "points" : USR.SCORE_UNITS_S; }

std::string score_text(const std::string& entry) {
    std::string score = entry_field(entry, 1);
    return USR.SCORE_MONEY == 1 && !score.starts_with('$') ? "$" + score : score;
}

// Entries 1 to 9 start with a space; from 100 on only the last two digits show.
std::string position_label(int n) {
    std::string number = number_text(n);
    return number.substr(number.size() - 2) + ". ";
}

// More than three extra fields have no room on the line.
int fields_shown() { return std::clamp<int>(USR.SCORE_FIELDS, 0, 3); }

// A field too wide for its column keeps its first eleven characters.
std::string right_aligned(const std::string& field) {
    if (field.size() >= kFieldWidth) return field.substr(0, kFieldWidth);
    return std::string(kFieldWidth - field.size(), ' ') + field;
}

}  // namespace

LeaderLines leader_lines(const ScoreTable& table) {
    const std::string& leader = table.entries[1];
    const std::string& last = table.last_leader;
    return {{centred("The current" + USR.SCORE_LABEL_S + " leader is"),
             centred(entry_field(leader, 2) + " with " + score_text(leader) + " " + units() + ".")},
            {centred("The" + USR.SCORE_LABEL_S + " leader for " + table.last_start + " to " + table.last_end + " was"),
             centred(entry_field(last, 2) + " with " + entry_field(last, 1) + " " + units() + ".")}};
}

EntryLine entry_line(const ScoreTable& table, int n) {
    const std::string& entry = table.entries[static_cast<std::size_t>(n)];
    const int shown = fields_shown();
    EntryLine line;
    line.indent_and_position = std::string(static_cast<std::size_t>(18 - 6 * shown), ' ') + position_label(n);
    line.name = entry_field(entry, 2);
    line.score = score_text(entry);
    // A name and score longer than their 40 columns keep one space between them.
    int room = 40 - static_cast<int>(line.name.size() + line.score.size());
    line.filler = std::string(static_cast<std::size_t>(room >= 0 ? room : 1), ' ');
    for (int field = 1; field <= shown; ++field) line.fields.push_back(right_aligned(entry_field(entry, 2 + field)));
    return line;
}

}  // namespace gk::score
