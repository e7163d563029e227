/*
 * Fills a ScoreTable from the caller's settings and lets score_file_lines lay it out, so a new
 * file has the same form as one rewritten later.
 */
#include "score/new_table.h"

#include "score/score_table.h"
#include "score/table_period.h"

namespace gk::score {

std::vector<std::string> new_score_file(const NewTable& fresh) {
    ScoreTable table;
    table.qualifying_size = fresh.qualifying_size;
    table.shown = fresh.shown;
    table.fixed_shown = fresh.fixed_shown ? 1 : 0;
    table.unique = fresh.one_per_player ? 1 : 0;
    table.period_days = fresh.period_days;
    if (fresh.period_days == 0)
        new_month_dates(table);
    else
        new_period_dates(table);
    table.bulletin = fresh.bulletin;
    table.ansi_bulletin = fresh.ansi_bulletin;
    table.last_leader = empty_entry();
    table.title = fresh.title;
    // Without extra fields an entry is 18 spaces, a 4-column position and 40 columns of name and
    // score: 44 dashes underline it.
    table.heading = std::string(18, ' ') + "Name" + std::string(32, ' ') + "Score";
    table.underline = std::string(18, ' ') + std::string(44, '-');
    table.closing = fresh.closing;
    return score_file_lines(table);
}

}  // namespace gk::score
