// The SysOp's Up and Down keys: five minutes more or less for the caller,
// one less when fewer than ten are left. The time left stays between one
// minute and a day.
#include "base/state.h"
#include "platform/clock.h"
#include "sysop/console_keys.h"
#include "time/elapsed.h"

namespace gk::sysop {
namespace {

constexpr double kDay = 86400;

// What the caller has left: the running chat and the finished ones are
// given back, so both count here as they count on the caller's clock.
double chat_seconds() { return VAR.CHAT_SECS + VAR.CHAT_TOTAL_SECS; }

// The clock counts the time gone once a minute; counted now, the limits hold
// for the time left at the key, not as it was up to a minute before.
void count_time_now() {
    VAR.LAST_MINUTE_S.clear();
    TIME_R();
}

}  // namespace

// The clock is held at one reading for the whole key: the limits and the
// minutes shown afterwards count the same moment, so a time left set to
// exactly a minute or a day shows as that.
void add_five_minutes() {
    platform::ClockHold hold;
    count_time_now();
    USR.SECS_LEFT += 300;
    if (remaining_seconds() > kDay) USR.SECS_LEFT = kDay - chat_seconds() + VAR.ELAPSED_SECS;
    USR.TIME_CREDITS = static_cast<int16_t>(USR.TIME_CREDITS + 5);
    UPDATE_TIME();
}

void take_minutes() {
    platform::ClockHold hold;
    count_time_now();
    const double step = USR.REMAINING_MINS < 10 ? 60 : 300;
    USR.SECS_LEFT -= step;
    if (remaining_seconds() < step) USR.SECS_LEFT = VAR.ELAPSED_SECS - chat_seconds() + step;
    USR.TIME_CREDITS = static_cast<int16_t>(USR.TIME_CREDITS - step / 60);
    UPDATE_TIME();
}

}  // namespace gk::sysop
