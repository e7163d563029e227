// QTIMER: the time of day in whole seconds, and as seconds since midnight.
#include <gatkit37/gatkit37.h>

#include "platform/clock.h"

extern "C" void QTIMER(int16_t& hours, int16_t& minutes, int16_t& seconds, int32_t& long_seconds) {
    const gk::platform::LocalTime now = gk::platform::local_time();
    hours = static_cast<int16_t>(now.hour);
    minutes = static_cast<int16_t>(now.minute);
    seconds = static_cast<int16_t>(now.second);
    long_seconds = now.hour * 3600 + now.minute * 60 + now.second;
}
