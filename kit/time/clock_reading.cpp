// GETTIME, FORMATTIME, CVTTIME: the time of day from the platform clock.
// Hour, minute, second and the seconds after midnight come from one reading,
// so they always agree with each other.
#include <string>

#include "base/state.h"
#include "platform/clock.h"

extern "C" void GETTIME() {
    const gk::platform::LocalTime now = gk::platform::local_time();
    auto& usr = gk::USR;
    usr.CLOCK_HOUR = static_cast<int16_t>(now.hour);
    usr.CLOCK_MINUTE = static_cast<int16_t>(now.minute);
    usr.CLOCK_SECOND = static_cast<int16_t>(now.second);
    // Kept in single precision, as the clock always gave it (1/128 s at worst).
    usr.NOW_SECS = static_cast<float>(now.seconds_after_midnight());
}

extern "C" void FORMATTIME() {
    auto tens = [](int value) { return static_cast<char>('0' + value / 10 % 10); };
    auto units = [](int value) { return static_cast<char>('0' + value % 10); };
    const int16_t hour = gk::USR.CLOCK_HOUR, minute = gk::USR.CLOCK_MINUTE;
    const char clock[] = {tens(hour), units(hour), ':', tens(minute), units(minute)};
    gk::USR.CLOCK_S.assign(clock, sizeof clock);
}

extern "C" void CVTTIME() {
    GETTIME();
    FORMATTIME();
}
