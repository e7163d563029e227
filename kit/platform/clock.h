// The platform clock: local date and time of day, to the hundredth of a
// second. Every reading the kit makes comes from here, so tests can set it.
#pragma once

#include <functional>

namespace gk::platform {

struct LocalTime {
    int year, month, day;
    int hour, minute, second, hundredth;
    double seconds_after_midnight() const { return hour * 3600.0 + minute * 60.0 + second + hundredth / 100.0; }
};

LocalTime local_time();

// Replaces the clock (tests); an empty function puts the real one back.
void set_clock(std::function<LocalTime()> clock);

// While one lives, the clock gives the reading taken when it was made: the
// steps of one action that each read the clock all see the same moment.
class ClockHold {
public:
    ClockHold();
    ~ClockHold();
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    bool outermost_;
};

}  // namespace gk::platform
