// The SysOp's Up and Down keys: five minutes more or less for the caller,
// one less when fewer than ten are left. The time left stays between one
// minute and a day.
#include "base/state.h"
#include "sysop/console_keys.h"

namespace gk::sysop {
namespace {

constexpr double kDay = 86400;

// What the caller has left (finished chats given back).
double seconds_left() { return USR.SECS_LEFT - VAR.ELAPSED_SECS + VAR.CHAT_TOTAL_SECS; }

// The clock counts the time gone once a minute; counted now, the limits hold
// for the time left at the key, not as it was up to a minute before.
void count_time_now() {
    VAR.LAST_MINUTE_S.clear();
    TIME_R();
}

}  // namespace

void add_five_minutes() {
    count_time_now();
    USR.SECS_LEFT += 300;
    if (seconds_left() > kDay) USR.SECS_LEFT = kDay - VAR.CHAT_TOTAL_SECS + VAR.ELAPSED_SECS;
    USR.TIME_CREDITS = static_cast<int16_t>(USR.TIME_CREDITS + 5);
    UPDATE_TIME();
}

void take_minutes() {
    count_time_now();
    const double step = USR.REMAINING_MINS < 10 ? 60 : 300;
    USR.SECS_LEFT -= step;
    if (seconds_left() < step) USR.SECS_LEFT = VAR.ELAPSED_SECS - VAR.CHAT_TOTAL_SECS + step;
    USR.TIME_CREDITS = static_cast<int16_t>(USR.TIME_CREDITS - step / 60);
    UPDATE_TIME();
}

}  // namespace gk::sysop
