// The score file's layout: reading its lines into a table and writing the
// table back as lines.
#include "score/score_table.h"

#include <algorithm>
#include <cstdio>

#include "base/error.h"
#include "base/numtext.h"
#include "base/state.h"
#include "platform/clock.h"

namespace gk::score {
namespace {

constexpr int kHeaderFields = 12;
constexpr int kLinesBeforeEntries = 7;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void unreadable() { raise_error(62); }

std::vector<std::string> split_at_commas(std::string_view text) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        std::size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

std::string without_leading_spaces(const std::string& field) {
    std::size_t first = field.find_first_not_of(' ');
    return first == std::string::npos ? "" : field.substr(first);
}

// Digits, with a sign and a point where a number has them; blanks may
// follow, as a hand edit leaves them.
bool is_number(std::string_view text) {
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    if (point != std::string_view::npos) digits += text.substr(point + 1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// A header number; a field that is none, or one that no 16-bit count can
// hold, makes the file unreadable.
int16_t header_number(const std::string& field) {
    if (!is_number(field)) unreadable();
    double value = 0;
    try {
        value = text_value(field);
    } catch (const KitError&) {
        unreadable();
    }
    if (!(value >= -32768.5 && value < 32767.5)) unreadable();
    return to_integer(value);
}

void read_header(const std::string& line, ScoreTable& table) {
    std::vector<std::string> fields = split_at_commas(line);
    if (fields.size() < kHeaderFields) unreadable();
    for (std::string& field : fields) field = without_leading_spaces(field);
    // Fields 6 to 8 are written afresh from the door's settings, but they
    // are numbers as well.
    for (int n : {5, 6, 7}) header_number(fields[static_cast<std::size_t>(n)]);
    table.qualifying_size = header_number(fields[0]);
    table.shown = header_number(fields[1]);
    table.stored = header_number(fields[2]);
    table.fixed_shown = header_number(fields[3]);
    table.unique = header_number(fields[4]);
    table.period_days = header_number(fields[8]);
    table.period_end = fields[9];
    table.last_end = fields[10];
    table.last_start = fields[11];
    if (table.stored < 0 || table.shown < 0) unreadable();
}

// An entry has its six fields and a score that a double can hold.
std::string read_entry(std::string&& line) {
    // The money mark, however many a hand edit left, is not part of the score.
    line.erase(0, line.find_first_not_of('$'));
    if (std::count(line.begin(), line.end(), ',') < 5) unreadable();
    try {
        text_value(line);
    } catch (const KitError&) {
        unreadable();
    }
    return std::move(line);
}

}  // namespace

std::string date_text(int month, int day, int year) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

std::string today_text() {
    platform::LocalTime now = platform::local_time();
    return date_text(now.month, now.day, now.year);
}

std::string empty_entry() {
    std::string entry = "0,No Name";
    for (int16_t with_default : {USR.FIELD1_DEFAULT, USR.FIELD2_DEFAULT, USR.FIELD3_DEFAULT})
        entry += with_default == 1 ? ", 2" : ",";
    return entry + "," + today_text();
}

bool is_empty_entry(std::string_view entry) { return entry.size() >= 9 && entry.substr(2, 7) == "No Name"; }

// Lists take several fields of every entry they show: the entry is not split.
std::string entry_field(std::string_view entry, int n) {
    if (n < 1) return "";
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        std::size_t comma = entry.find(',', start);
        if (comma == std::string_view::npos) return "";
        start = comma + 1;
    }
    return std::string(entry.substr(start, entry.find(',', start) - start));
}

ScoreTable parse_score_table(std::vector<std::string> lines) {
    ScoreTable table;
    if (lines.size() < kLinesBeforeEntries + 1) unreadable();
    // An editor that saved the file as UTF-8 may have put its mark in front.
    if (lines[0].starts_with(kByteOrderMark)) lines[0].erase(0, kByteOrderMark.size());
    read_header(lines[0], table);
    if (lines.size() < static_cast<std::size_t>(kLinesBeforeEntries + table.stored + 1)) unreadable();
    table.bulletin = lines[1];
    table.ansi_bulletin = lines[2];
    table.last_leader = lines[3];
    table.title = lines[4];
    table.heading = lines[5];
    table.underline = lines[6];
    // Room for every stored entry, the place after them, the shown places,
    // and the ten places and empty eleventh that a period's end resets.
    std::size_t places = std::max({static_cast<std::size_t>(table.stored) + 1, static_cast<std::size_t>(table.shown),
                                   std::size_t{11}}) + 2;
    table.entries.assign(places + 1, "");
    for (int n = 1; n <= table.stored; ++n)
        table.entries[static_cast<std::size_t>(n)] =
            read_entry(std::move(lines[static_cast<std::size_t>(kLinesBeforeEntries + n - 1)]));
    // The closing line is the last one, even when the stored count leaves
    // lines before it; empty lines after it are not taken for it.
    const std::size_t after_entries = static_cast<std::size_t>(kLinesBeforeEntries + table.stored);
    std::size_t closing = lines.size() - 1;
    while (closing > after_entries && lines[closing].empty()) --closing;
    table.closing = lines[closing];
    return table;
}

void fill_free_places(ScoreTable& table) {
    const std::string empty = empty_entry();
    for (int n = table.stored + 1; n <= table.shown + 1; ++n) table.entries[static_cast<std::size_t>(n)] = empty;
}

std::vector<std::string> score_file_lines(const ScoreTable& t) {
    std::string header;
    for (double number : {double(t.qualifying_size), double(t.shown), double(t.stored), double(t.fixed_shown),
                          double(t.unique), double(USR.SCORE_SORT), double(USR.SCORE_FIELDS), double(USR.AT_CODES),
                          double(t.period_days)})
        header += number_text(number) + ",";
    header += t.period_end + "," + t.last_end + "," + t.last_start;
    std::vector<std::string> lines{header, t.bulletin, t.ansi_bulletin, t.last_leader, t.title, t.heading, t.underline};
    for (int n = 1; n <= t.stored; ++n) {
        const std::string& entry = t.entries[static_cast<std::size_t>(n)];
        lines.push_back(USR.SCORE_MONEY == 1 ? "$" + entry : entry);
    }
    lines.push_back(t.closing);
    return lines;
}

}  // namespace gk::score
