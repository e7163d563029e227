// Start-up step 34: today's day number, for the score and alias routines.
#include "core/startup.h"
#include "base/state.h"
#include "platform/clock.h"

namespace gk::startup {

void set_today() {
    platform::LocalTime now = platform::local_time();
    USR.CAL_MONTH = static_cast<int16_t>(now.month);
    USR.CAL_DAY = static_cast<int16_t>(now.day);
    USR.CAL_YEAR = static_cast<int16_t>(now.year);
    MONTH_DAY_YEAR_TO_JULIAN();
    VAR.TODAY_JULIAN = USR.CAL_JULIAN;
}

}  // namespace gk::startup
