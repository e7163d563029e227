// A door's score table as its file holds it, for the length of one score
// routine call: the header, the six text lines, the entries and the closing
// line. Entries are numbered from 1 (entries[0] is unused), as QUICKSTR and
// the door's slot numbers count them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gk::score {

struct ScoreTable {
    int16_t qualifying_size = 10;  // header 1: from this many entries a new name must beat the last
    int16_t shown = 10;            // header 2: entries in lists and bulletins
    int16_t stored = 0;            // header 3: entry lines in the file
    int16_t fixed_shown = 0;       // header 4: 0 = the shown count grows with the stored count past 9
    int16_t unique = 1;            // header 5: one entry per player name
    int16_t period_days = 0;       // header 9: 0 = calendar months
    std::string period_end;        // header 10, MM-DD-YYYY
    std::string last_end;          // header 11
    std::string last_start;        // header 12
    std::string bulletin;          // line 2: plain or @X bulletin file, empty for none
    std::string ansi_bulletin;     // line 3: ANSI bulletin file, empty for none
    std::string last_leader;       // line 4: first entry of the last finished period
    std::string title;             // line 5: title template with bracketed parts
    std::string heading;           // line 6
    std::string underline;         // line 7
    std::vector<std::string> entries;
    std::string closing;           // last line
};

// The lines of a score file as a table, with room past the stored entries
// for the shown places, a new entry and a period's reset. A file shorter than
// its header says, or whose header or entries lack fields or hold counts that
// cannot be, raises 62: such a file cannot be read.
ScoreTable parse_score_table(std::vector<std::string> lines);

// Places from the one after the stored entries up to the one after the shown
// count get the empty entry, so that a list always has something to show.
void fill_free_places(ScoreTable& table);

// The table as its file's lines. Fields 6 to 8 record SCORE.SORT,
// SCORE.FIELDS and AT.CODES; with SCORE.MONEY entries get their "$".
std::vector<std::string> score_file_lines(const ScoreTable& table);

// Today's date as MM-DD-YYYY, the date's form in every score file.
std::string today_text();
std::string date_text(int month, int day, int year);

// Score 0, "No Name", the three extra-field defaults, today's date.
std::string empty_entry();
bool is_empty_entry(std::string_view entry);

// Field n (from 1) of an entry's comma-separated fields; empty past the last.
std::string entry_field(std::string_view entry, int n);

}  // namespace gk::score
