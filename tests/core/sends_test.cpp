// When output actually goes to the caller: before every poll and pause and
// before the door ends, and once only after a stalled send is retried.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/door_test.h"

namespace {

using gk::USR;
using gk::VAR;

class Sends : public test::DoorTest {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        test::throw_at_program_end();
        line = &connect();
        GETTIME();  // hours left: the polls' time check has nothing to do
        VAR.START_SECS = USR.NOW_SECS;
        VAR.LAST_KEY_SECS = USR.NOW_SECS;
        USR.SECS_LEFT = 7200;
        USR.OUT_TEXT_S = "Play again? ";
        OUT_NCR();
    }

    test::RecordingLine* line = nullptr;
};

struct Moment {
    const char* name;
    void (*run)();
};

class SentBefore : public Sends, public ::testing::WithParamInterface<Moment> {};

TEST_P(SentBefore, WhatWasGathered) {
    try {
        GetParam().run();
    } catch (const test::DoorEnded&) {
    }
    EXPECT_NE(line->delivered().find("Play again? "), std::string::npos) << line->delivered();
}

INSTANTIATE_TEST_SUITE_P(Sends, SentBefore,
                         ::testing::Values(Moment{"Inkey", GET_INKEY}, Moment{"KeyLoop", GET_KEYLOOP},
                                           Moment{"Pause", [] {
                                               double second = 1;
                                               DELAY_TIME(second);
                                           }},
                                           Moment{"PauseAtTheCallersSpeed", [] {
                                               USR.CALLER_BAUD_S = "38400";
                                               double second = 1;
                                               DELAY_TIME_BAUD(second);
                                           }},
                                           Moment{"DoorEnd", EXITNOMSG}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Sends, StallInAPauseOrAPollIsRetriedAndSendsNothingTwice) {
    for (void (*run)() : {+[] {
                              double second = 1;
                              DELAY_TIME(second);
                          },
                          GET_INKEY}) {
        pauses.clear();
        std::size_t before = line->delivered().size() + line->gathered();
        USR.OUT_TEXT_S = "abcdef";
        OUT_NCR();
        line->stall_sends(2);
        run();
        EXPECT_EQ(pauses, (std::vector<double>{0.3, 0.3}));
        EXPECT_EQ(line->delivered().substr(before), "abcdef");
    }
}

}  // namespace

namespace {

// A caller who came in through a DOOR.SYS that was read through.
class WriteBack : public Sends {
protected:
    void SetUp() override {
        Sends::SetUp();
        std::string text;
        for (int n = 1; n <= 52; ++n) text += (n == 1 ? std::string("COM1:") : std::to_string(n)) + "\r\n";
        dir.write("DOOR.SYS", text);
        USR.DROP_FILE_S = "DOOR.SYS";
        GET_BBS_DATA();
        USR.SECS_LEFT = 600;
        gk::platform::replace_lines("TESTDOOR.NET", {"12-22-2026", "14:00", "3"});
        USR.NODE_CHECK = 2;
    }

    int end_status(void (*run)()) {
        try {
            run();
        } catch (const test::DoorEnded& ended) {
            return ended.status;
        }
        return -1;
    }
};

TEST_F(WriteBack, ClosingScreenThatCannotBeSentStillWritesTheDropFileBack) {
    line->stall_sends(1000);
    EXPECT_EQ(end_status(EXITG), 1);
    // The time left the clock shows at the end (it moves a second a reading).
    const std::vector<std::string> lines = gk::platform::read_lines("DOOR.SYS");
    ASSERT_EQ(lines.size(), 52u);
    const int seconds = std::stoi(lines[17]);
    EXPECT_GT(seconds, 500) << lines[17];
    EXPECT_LT(seconds, 600) << lines[17];
    EXPECT_EQ(lines[18], std::to_string(seconds / 60));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TESTDOOR.NET"));
}

// The write-back fails every time (a drop file of no known kind), after the
// caller hung up: reported and logged once, and the door ends.
TEST_F(WriteBack, FailedWriteBackAfterALostCarrierIsLoggedOnceAndTheDoorEnds) {
    dir.write("OTHER.TXT", "x\r\n");
    USR.DROP_FILE_S = "OTHER.TXT";
    line->drop_carrier();
    EXPECT_EQ(end_status(OUT_PUT), 1);
    std::string log = dir.read("GKERROR.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(line->sent().find("Program failure"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TESTDOOR.NET"));
}

}  // namespace
