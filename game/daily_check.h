// The daily check at start: which round the caller is at today, the monthly
// fresh start of the table, and the welcome screen.
#pragma once

namespace zilcho {

void daily_check();

}  // namespace zilcho
