// When output actually goes to the caller: before every poll and pause and
// before the door ends, and once only after a stalled send is retried.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
