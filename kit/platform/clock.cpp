/*
 * Answers local_time() from the held reading if there is one, else from the replacement function,
 * else from the system.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>
#include <optional>
#include <utility>

namespace gk::platform {
namespace {

std::function<LocalTime()>& replacement() {
    static std::function<LocalTime()> clock;
    return clock;
}

// The clock is read for every line of output; the calendar parts of a
// second are worked out once.
LocalTime system_time() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    static time_t converted = -1;
    static std::tm parts{};
    if (now.tv_sec != converted) {
        ::localtime_r(&now.tv_sec, &parts);
        converted = now.tv_sec;
    }
    // The hundredths come from the fresh reading, not the kept parts: 987654 microseconds give 98.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
            parts.tm_sec,        static_cast<int>(now.tv_usec / 10000)};
}

std::optional<LocalTime>& held() {
    static std::optional<LocalTime> reading;
    return reading;
}

LocalTime read_clock() { return replacement() ? replacement()() : system_time(); }

}  // namespace

LocalTime local_time() { return held() ? *held() : read_clock(); }

ClockHold::ClockHold() : outermost_(!held()) {
    // A nested hold finds a reading already there and keeps it, so its end must not clear what the
    // outer one still needs.
    if (outermost_) held() = read_clock();
}

ClockHold::~ClockHold() {
    if (outermost_) held().reset();
}

// During a hold, a new clock shows only once the outermost hold ends.
void set_clock(std::function<LocalTime()> clock) { replacement() = std::move(clock); }

}  // namespace gk::platform
