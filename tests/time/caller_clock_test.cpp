/*
 * Checks the caller's time: the clock reading, the time left, the warnings, the idle limit and
 * pauses. The fixture replaces the system clock with now_, which a test sets before it calls
 * TIME_R or CHK_TIME and then reads the results from the GATEKIT globals and a recording line.
 * Ending the door is turned into an exception, so a test can tell an ended session from a running
 * one. Times are seconds since midnight, so several cases cross midnight on purpose.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "core/door_exit.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"

namespace {

// Thrown by the end-of-program hook to unwind out of the kit's code, as the real end would not
// return either.
struct DoorEnded {
    int status;
};

// The same unit as START_SECS, LAST_KEY_SECS and NOW_SECS, so the values can be stored and
// compared directly.
double seconds_of(int hour, int minute, int second) { return hour * 3600.0 + minute * 60.0 + second; }

// What the caller saw, without the colour and cursor codes and bells.
std::string without_codes(const std::string& bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '[') {
            // Steps over the escape and the bracket; the inner loop then stops on the closing
            // letter, which the outer loop's increment skips. A colour code followed by "Hi"
            // leaves "Hi".
            at += 2;
            while (at < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[at]))) ++at;
        } else if (bytes[at] != '\a') {
            text += bytes[at];
        }
    }
    return text;
}

// A door started at 10:00:00 with a caller on the line, on a clock the test sets.
class CallerClock : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        line_ = &test::use_recording_line();
        GATEKIT_USR.PORT_OPEN = -1;
        // While the door says goodbye the clock runs, so that the pauses of
        // the closing screen pass.
        gk::platform::set_clock([this] {
            // Before the exit the time moves only when a test sets it, so results are exact.
            // During the exit a clock standing still would keep the closing pauses waiting
            // forever.
            if (gk::exit_stage() != gk::ExitStage::none) next_second();
            return now_;
        });
        gk::platform::set_end_program_hook([](int status) { throw DoorEnded{status}; });
        start_door(10, 0, 0, 3600);
    }
    void TearDown() override { gk::platform::set_end_program_hook({}); }

    // Only the time of day moves on: after 23:59:59 comes 0:00:00 with the date unchanged.
    void next_second() {
        if (++now_.second < 60) return;
        now_.second = 0;
        if (++now_.minute < 60) return;
        now_.minute = 0;
        now_.hour = (now_.hour + 1) % 24;
    }
    void set_time(int hour, int minute, int second, int hundredth = 0) {
        now_ = {1994, 6, 15, hour, minute, second, hundredth};
    }
    void start_door(int hour, int minute, int second, double secs_left) {
        set_time(hour, minute, second);
        // Session time and idle time start at the same moment, so a test about one of them may
        // have to adjust the other.
        GATEKIT_VAR.START_SECS = GATEKIT_VAR.LAST_KEY_SECS = seconds_of(hour, minute, second);
        GATEKIT_USR.SECS_LEFT = secs_left;
    }
    // CHK.TIME at that time; true when it ended the door.
    bool check_at(int hour, int minute, int second) {
        set_time(hour, minute, second);
        try {
            CHK_TIME();
        } catch (const DoorEnded&) {
            // The exception can only come from the hook, so it means that CHK_TIME ran the exit to
            // its end.
            return true;
        }
        return false;
    }
    std::string caller_saw() { return without_codes(line_->sent()); }
    // Counts over the whole recording, so the number grows from one check to the next.
    long bells_sent() const { return std::count(line_->sent().begin(), line_->sent().end(), '\a'); }

    gk::platform::LocalTime now_{};
    test::RecordingLine* line_ = nullptr;
};

TEST_F(CallerClock, ReadingAndFormattingTheTimeOfDay) {
    set_time(7, 5, 9, 25);
    CVTTIME();
    EXPECT_EQ(GATEKIT_USR.CLOCK_S, "07:05");
    EXPECT_EQ(GATEKIT_USR.CLOCK_HOUR, 7);
    EXPECT_EQ(GATEKIT_USR.CLOCK_MINUTE, 5);
    EXPECT_EQ(GATEKIT_USR.CLOCK_SECOND, 9);
    EXPECT_NEAR(GATEKIT_USR.NOW_SECS, seconds_of(7, 5, 9) + 0.25, 0.01);
    set_time(23, 59, 59, 99);
    CVTTIME();
    EXPECT_EQ(GATEKIT_USR.CLOCK_S, "23:59");
}

TEST_F(CallerClock, ElapsedTimeAcrossMidnight) {
    start_door(23, 58, 0, 3600);
    // The plain difference is negative here; a day of 86400 seconds has to be added to get the 300
    // seconds that passed.
    set_time(0, 3, 0);
    TIME_R();
    EXPECT_EQ(GATEKIT_VAR.ELAPSED_SECS, 300);
    EXPECT_EQ(GATEKIT_VAR.REMAINING_SECS, 3300);
    EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, 55);
}

TEST_F(CallerClock, RemainingMinutesAreCappedAt1440) {
    struct Case { double secs_left; int16_t minutes; };
    // One minute passes before the reading, so 60 seconds come off each value. 5519 leaves 5459,
    // which is 90 whole minutes. 30 leaves -30, which rounds down to -1 and not to 0, so an
    // overrun differs from the last minute.
    for (const Case& c : {Case{100000, 1440}, Case{86400 + 3599, 1440}, Case{86399 + 60, 1439}, Case{5459 + 60, 90},
                          Case{119 + 60, 1}, Case{60, 0}, Case{30, -1}}) {
        start_door(10, 0, 0, c.secs_left);
        // TIME_R works once per clock minute, and each round reads 10:01 again. Without clearing
        // the record the second round would keep the first result.
        GATEKIT_VAR.LAST_MINUTE_S.clear();
        set_time(10, 1, 0);
        TIME_R();
        EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, c.minutes) << c.secs_left;
    }
}

TEST_F(CallerClock, UpdatesOncePerClockMinuteAndNotWhileHeld) {
    set_time(10, 1, 0);
    TIME_R();
    EXPECT_EQ(GATEKIT_VAR.MINUTE_TICK, 1);
    EXPECT_EQ(GATEKIT_VAR.LAST_MINUTE_S, "10:01");
    GATEKIT_VAR.MINUTE_TICK = 0;
    // Still the minute 10:01, so the elapsed time stays at 60 although 119 seconds have passed.
    set_time(10, 1, 59);
    TIME_R();
    EXPECT_EQ(GATEKIT_VAR.MINUTE_TICK, 0);
    EXPECT_EQ(GATEKIT_VAR.ELAPSED_SECS, 60);
    GATEKIT_VAR.TIME_HOLD = -1;
    // A hold stops the accounting but not the clock text, which moves on to 10:02.
    set_time(10, 2, 0);
    TIME_R();
    EXPECT_EQ(GATEKIT_VAR.MINUTE_TICK, 0);
    EXPECT_EQ(GATEKIT_VAR.ELAPSED_SECS, 60);
    EXPECT_EQ(GATEKIT_USR.CLOCK_S, "10:02");
    GATEKIT_VAR.TIME_HOLD = 0;
    // The held minute was not recorded as done, so the same clock time is accounted for as soon as
    // the hold ends.
    TIME_R();
    EXPECT_EQ(GATEKIT_VAR.ELAPSED_SECS, 120);
}

TEST_F(CallerClock, ChatTimeIsNotCountedAgainstTheCaller) {
    start_door(10, 0, 0, 1200);
    EXPECT_FALSE(check_at(10, 2, 0));
    EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, 18);
    GATEKIT_VAR.CHAT_ACTIVE = -1;
    // The chat begins at the last reading, 10:02, when 1200 - 120 = 1080 seconds or 18 minutes
    // were left.
    GATEKIT_VAR.CHAT_START_SECS = GATEKIT_USR.NOW_SECS;
    for (int minute = 3; minute <= 12; ++minute) {
        // Set to the previous reading, so the idle time is 60 seconds at each check. Without this
        // the idle limit would end the door during the ten minutes of chat.
        GATEKIT_VAR.LAST_KEY_SECS = GATEKIT_USR.NOW_SECS;  // the caller types in the chat
        EXPECT_FALSE(check_at(10, minute, 0));
        EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, 18) << minute;
    }
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 0);
    // The chat ends: its length joins the total and the clock runs again.
    GATEKIT_VAR.CHAT_TOTAL_SECS += GATEKIT_VAR.CHAT_SECS;
    // The running length is cleared only after it was added to the total; left in place it could
    // count twice.
    GATEKIT_VAR.CHAT_SECS = 0;
    GATEKIT_VAR.CHAT_ACTIVE = 0;
    EXPECT_FALSE(check_at(10, 13, 0));
    EXPECT_EQ(GATEKIT_VAR.CHAT_TOTAL_SECS, 600);
    // 780 seconds since the start less 600 of chat are 180, and 1200 - 180 = 1020 seconds are 17
    // minutes.
    EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, 17);
}

TEST_F(CallerClock, WarningBands) {
    const std::string five = "CAUTION: Auto-Disconnect in (5) minutes!";
    const std::string two = "CAUTION: Auto-Disconnect in (2) minutes!";
    struct Case { int16_t level_before; double left; int16_t level_after; std::string pending; };
    // 360.5 seconds fall in the five-minute band and 361 do not, so seconds are compared and not
    // whole minutes. 180 belongs to the two-minute band. A level once reached is not lowered by
    // more time: level 3 with 300 seconds left stays 3 and queues nothing.
    for (const Case& c : {Case{0, 361, 0, ""}, Case{0, 360.5, 2, five}, Case{1, 200, 2, five}, Case{0, 180, 3, two},
                          Case{0, 150, 3, two}, Case{2, 121, 3, two}, Case{3, 300, 3, ""}, Case{3, 150, 3, ""}}) {
        // Each case needs a fresh door, as the level, the pending message and the recorded output
        // would carry over.
        SetUp();
        // The check comes one minute after the start, so the 60 seconds are added to leave exactly
        // the value in the table.
        GATEKIT_USR.SECS_LEFT = c.left + 60;
        GATEKIT_VAR.WARN_LEVEL = c.level_before;
        EXPECT_FALSE(check_at(10, 1, 0));
        EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, c.level_after) << c.left;
        EXPECT_EQ(GATEKIT_VAR.MSG_PENDING, c.pending.empty() ? 0 : 1) << c.left;
        EXPECT_EQ(GATEKIT_VAR.PENDING_MSG_S, c.pending) << c.left;
        EXPECT_EQ(caller_saw().find("CAUTION"), std::string::npos) << "shown before the input path asked";
    }
}

TEST_F(CallerClock, OneMinuteCautionIsShownAtOnce) {
    // Exactly 120 seconds left already counts as the last warning, which is sent directly instead
    // of waiting as a pending message.
    GATEKIT_USR.SECS_LEFT = 120 + 60;
    EXPECT_FALSE(check_at(10, 1, 0));
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 4);
    EXPECT_EQ(GATEKIT_VAR.MSG_PENDING, 0);
    EXPECT_NE(caller_saw().find("CAUTION: Auto-Disconnect in (1) minute! \r\n"), std::string::npos) << caller_saw();
    EXPECT_EQ(GATEKIT_VAR.ABNORMAL_END, 0);
}

TEST_F(CallerClock, TimeLimitExceededEndsTheDoor) {
    // A drop from the two-minute band straight past the last minute.
    GATEKIT_USR.SECS_LEFT = 150 + 60;
    EXPECT_FALSE(check_at(10, 1, 0));
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 3);
    // 210 - 180 = 30 seconds are left, past the one-minute band, so level 4 and its caution are
    // skipped.
    EXPECT_TRUE(check_at(10, 3, 0));
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 5);
    EXPECT_EQ(GATEKIT_VAR.ABNORMAL_END, 1);
    EXPECT_NE(caller_saw().find("Time Limit Exceeded."), std::string::npos);
    EXPECT_EQ(caller_saw().find("(1) minute"), std::string::npos);
}

TEST_F(CallerClock, SixtySecondsAtStartEndAtTheFirstMinute) {
    start_door(10, 0, 30, 60);
    // Only 30 seconds have passed, but the clock minute has changed, and the 30 seconds left are
    // below the limit.
    EXPECT_TRUE(check_at(10, 1, 0));
    EXPECT_NE(caller_saw().find("Time Limit Exceeded."), std::string::npos);
}

TEST_F(CallerClock, WarningsComeAgainAfterTheSysOpAddsTime) {
    GATEKIT_USR.SECS_LEFT = 150 + 60;
    EXPECT_FALSE(check_at(10, 1, 0));
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 3);
    // Stands for the input path having shown the message, so that a later one can be told from it.
    GATEKIT_VAR.MSG_PENDING = 0;
    GATEKIT_USR.SECS_LEFT += 300;
    // 510 - 60 = 450 seconds give 7 minutes. The call lowers the level to 1, which CHK_TIME does
    // not do in the cases above, and sets the tick so that the next check acts on the new time.
    UPDATE_TIME();
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 1);
    EXPECT_EQ(GATEKIT_VAR.MINUTE_TICK, 1);
    EXPECT_EQ(GATEKIT_USR.REMAINING_MINS, 7);
    EXPECT_FALSE(check_at(10, 1, 30));  // the forced update is acted on in the same minute
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 1);
    // 510 - 150 = 360 seconds are left, which is inside the five-minute band again.
    EXPECT_FALSE(check_at(10, 2, 30));
    EXPECT_EQ(GATEKIT_VAR.WARN_LEVEL, 2);
    EXPECT_EQ(GATEKIT_VAR.PENDING_MSG_S, "CAUTION: Auto-Disconnect in (5) minutes!");
}

TEST_F(CallerClock, IdleBellsAtTwoThreeAndFourMinutesThenTheEnd) {
    GATEKIT_VAR.LAST_KEY_SECS = seconds_of(10, 0, 50);
    struct Step { int minute; int16_t bells; };
    // With the last key at 10:00:50 the idle times are 10, 70, 130, 190 and 250 seconds, so the
    // bells come after 2, 3 and 4 minutes. At 10:06 it is 310, over the limit of 300.
    for (const Step& s : {Step{1, 0}, Step{2, 0}, Step{3, 1}, Step{4, 2}, Step{5, 3}}) {
        EXPECT_FALSE(check_at(10, s.minute, 0)) << s.minute;
        EXPECT_EQ(GATEKIT_VAR.IDLE_WARNINGS, s.bells) << s.minute;
        EXPECT_EQ(bells_sent(), s.bells) << s.minute;
    }
    EXPECT_EQ(caller_saw().find("Keyboard Time Expired!"), std::string::npos);
    EXPECT_TRUE(check_at(10, 6, 0));
    EXPECT_EQ(GATEKIT_VAR.ABNORMAL_END, 1);
    EXPECT_NE(caller_saw().find("\r\n\r\nKeyboard Time Expired!\r\n\r\n"), std::string::npos) << caller_saw();
}

TEST_F(CallerClock, ExactlyThreeHundredIdleSecondsIsNotTheEnd) {
    // The last key was at 10:00:00, so this is 300 seconds to the second; the limit must be
    // exceeded, not just reached.
    EXPECT_FALSE(check_at(10, 5, 0));
    EXPECT_TRUE(check_at(10, 6, 0));
}

TEST_F(CallerClock, IdleTimeAcrossMidnight) {
    start_door(23, 58, 0, 3600);
    // Exactly 120 idle seconds are enough for the first bell, unlike the end, which needs more
    // than its limit.
    EXPECT_FALSE(check_at(0, 0, 0));
    EXPECT_EQ(GATEKIT_VAR.IDLE_WARNINGS, 1);
    EXPECT_TRUE(check_at(0, 4, 0));
}

TEST_F(CallerClock, PauseAcrossMidnight) {
    // Each reading of the clock is 0.6 seconds after the one before.
    double reading = seconds_of(23, 59, 59) + 0.5;
    gk::platform::set_clock([&reading] {
        const double at = reading;
        // Wraps at midnight as a time of day does. The readings are 86399.5, 0.1 and 0.7, so the
        // pause has lasted 0.6 and then 1.2 seconds and ends on the third.
        reading = std::fmod(reading + 0.6, 86400);
        const int whole = static_cast<int>(at);
        return gk::platform::LocalTime{1994, 6, 15, whole / 3600, whole / 60 % 60, whole % 60,
                                       static_cast<int>(std::lround((at - whole) * 100))};
    });
    double seconds = 1;
    DELAY_TIME(seconds);
    // The length is passed as a variable, and the pause must not count it down.
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(GATEKIT_USR.CLOCK_HOUR, 0);
    EXPECT_NEAR(GATEKIT_USR.NOW_SECS, 0.7, 0.01);
}

// The pause neither reads the caller's typing nor wakes for it: the bytes
// wait for the input path, and the pause sleeps instead of passing again and
// again through its loop.
TEST_F(CallerClock, PauseLeavesTheCallersBytesAndSleeps) {
    line_->feed("abc");
    int readings = 0;
    // The real clock is needed because the pause sleeps in real time; the fixture's clock would
    // stand still.
    gk::platform::set_clock([&readings] {
        ++readings;
        const auto now = std::chrono::system_clock::now();
        const std::time_t whole = std::chrono::system_clock::to_time_t(now);
        std::tm parts{};
        ::localtime_r(&whole, &parts);
        // Milliseconds within the second divided by 10: 234 gives 23 hundredths.
        const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
        return gk::platform::LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                       parts.tm_min, parts.tm_sec, static_cast<int>(hundredths)};
    });
    double seconds = 0.3;
    DELAY_TIME(seconds);
    // A loop without sleep would read the clock far more often than this in 0.3 seconds.
    EXPECT_LT(readings, 10);
    EXPECT_EQ(line_->waiting(), 3);
    EXPECT_EQ(GATEKIT_VAR.TYPE_AHEAD_S, "");
}

}  // namespace
