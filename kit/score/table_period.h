// The table's periods: a calendar month, or a fixed number of days after
// which the entries start afresh. Each keeps the leader and the dates of the
// period that ended.
#pragma once

#include "score/score_table.h"

namespace gk::score {

// Header 12 the first and header 11 the last day of the previous month,
// header 10 the last day of this month.
void new_month_dates(ScoreTable& table);

// Header 11 today, header 10 today plus the period's days, header 12 today
// minus them.
void new_period_dates(ScoreTable& table);

// What reading finds has changed since the last write: a new month in a
// monthly table, the end of a fixed period (entries reset), and a shown count
// that grows with the stored one.
void turn_periods(ScoreTable& table);

}  // namespace gk::score
