// The game's own error trap: the failures it retries or passes over, the
// three-line report of the others, and the failure handed to the kit's log
// with the game as its origin.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error_trap.h"
#include "platform/files.h"
#include "support/door_test.h"
#include "base/numtext.h"
#include "support/program_end.h"

namespace {

using ::testing::HasSubstr;

class GameTrap : public test::DoorTest {
protected:
    // The names are set after the base set-up, so they replace whatever it leaves in these two
    // fields.
    void SetUp() override {
        DoorTest::SetUp();
        gk::USR.PROG_NAME_S = "ZILCHO";
        gk::USR.PROGB_S = "ZILCHO.";
    }

    // Runs a step at line 1200 that fails `failures` times with `number`.
    int run_failing(int16_t number, int failures) {
        // The trap may run the inner step again, so each attempt is counted and the first
        // `failures` of them throw. The line after at_line is reached only if the trap returns
        // normally; when it ends the program instead, control leaves through ended_status and
        // after_step stays false.
        return test::ended_status([&] {
            zilcho::at_line(1200, [&] {
                ++runs;
                if (runs <= failures) throw zilcho::GameError(number);
            });
            after_step = true;
        });
    }

    // Without a log file the list is empty, so a test sees a size of 0 instead of a read error.
    std::vector<std::string> error_log() {
        std::string log = gk::VAR.LIB_DIR_S + "GKERROR.LOG";
        return gk::platform::file_matches(log) ? gk::platform::read_lines(log) : std::vector<std::string>{};
    }

    // Both members carry over from one run_failing to the next, so a test that calls it again must
    // first reset them, or the step's failures are counted from the old total.
    int runs = 0;
    bool after_step = false;
};

TEST_F(GameTrap, MissingFileAskedForGoesOnAfterTheStepWithItsText) {
    // A context equal to the error number means that the game expects this failure. The trap then
    // shows OUT_TEXT_S, does not repeat the step, and leaves 1 in the context as the answer.
    gk::USR.ERR_CONTEXT = 53;
    gk::USR.OUT_TEXT_S = "No scores yet.";
    run_failing(53, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(after_step);
    EXPECT_EQ(gk::USR.ERR_CONTEXT, 1);
    EXPECT_THAT(screen_text(), HasSubstr("No scores yet."));
}

TEST_F(GameTrap, LineErrorAskedForIsPassedOverTenTimes) {
    gk::USR.ERR_CONTEXT = 57;
    // Starting at 9 makes the next failure the tenth, the last one passed over. The second call
    // finds the count at 10 and ends with the report.
    gk::USR.ERR_RETRIES = 9;
    run_failing(57, 1);
    EXPECT_TRUE(after_step);
    EXPECT_EQ(gk::USR.ERR_RETRIES, 10);
    // The context is set afresh because handling a failure can change it, as the missing-file case
    // shows.
    gk::USR.ERR_CONTEXT = 57;
    runs = 0;
    after_step = false;
    run_failing(57, 1);
    EXPECT_FALSE(after_step);
    EXPECT_THAT(screen_text(), HasSubstr("Comm Port I/O Error."));
}

TEST_F(GameTrap, LockConflictIsRetriedEveryThreeSecondsUpToFiftyTimes) {
    // Ten seconds pass with every reading of the clock, so each pause ends at once.
    gk::platform::set_clock([this] {
        // Reading number 7, for example, gives 70 seconds, which is 14:01:10. The hour stays below
        // 24 for the first 3600 readings.
        int seconds = 10 * clock_readings++;
        return gk::platform::LocalTime{2026, 12, 22, 14 + seconds / 3600, seconds / 60 % 60, seconds % 60, 0};
    });
    // Under context 70, error 63 is retried just like error 70.
    for (int16_t number : {70, 63}) {
        gk::USR.ERR_CONTEXT = 70;
        gk::USR.ERR_RETRIES = 0;
        runs = 0;
        after_step = false;
        // 49 failures let the 50th run succeed, which is still within the limit.
        run_failing(number, 49);
        EXPECT_EQ(runs, 50) << number;
        EXPECT_TRUE(after_step) << number;
    }
    gk::USR.ERR_CONTEXT = 70;
    gk::USR.ERR_RETRIES = 0;
    runs = 0;
    after_step = false;
    // The step never succeeds here: the first run and 50 retries make 51, and then the failure is
    // reported.
    run_failing(70, 1000);
    EXPECT_EQ(runs, 51);
    EXPECT_FALSE(after_step);
    EXPECT_THAT(screen_text(), HasSubstr("Permission denied."));
    // Each of the three waits tells the caller once that it is for another node.
    const std::string busy = "The score table is busy on another node.  One moment, please...";
    const std::string shown = screen_text();
    int told = 0;
    // The search resumes after each match, so no message is counted twice.
    for (std::size_t at = 0; (at = shown.find(busy, at)) != std::string::npos; at += busy.size()) ++told;
    EXPECT_EQ(told, 3) << shown;
}

struct ReportCase {
    int16_t number;
    int16_t context;
    const char* message;
};

// GameTrap is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class Reports : public GameTrap, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Reports, NameTheFailureAndEndTheDoorWithItLogged) {
    const ReportCase& c = GetParam();
    gk::USR.ERR_CONTEXT = c.context;
    run_failing(c.number, 1000);
    EXPECT_FALSE(after_step);
    // The three lines are matched as one piece of text, so nothing may come between them.
    EXPECT_THAT(screen_text(), HasSubstr(std::string(c.message) +
                                         "\nPlease notify SysOp: Program failure in Main Module of ZILCHO.\nError #" +
                                         gk::number_text(c.number) + " in line 1200.\n"));
    std::vector<std::string> log = error_log();
    // A wrong size must stop the test here, since log[0] is read next.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("ZILCHO ZILCHO Error" + gk::number_text(c.number) + " at Line 1200 on Node #3"))
        << "the log names the line the screen names";
}

// Context 0 asks for no special handling, so even 53, 57, 63 and 70 end the door here. Number 5
// stands for the errors without a text of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reports,
    ::testing::Values(ReportCase{53, 0, "File not found."}, ReportCase{54, 0, "Bad file mode or file not open."},
                      ReportCase{57, 0, "Comm Port I/O Error."}, ReportCase{61, 0, "Disk is full!"},
                      ReportCase{62, 0, "Input past end of file."}, ReportCase{63, 0, "Bad record number."},
                      ReportCase{64, 0, "Bad file name specified."}, ReportCase{70, 0, "Permission denied."},
                      ReportCase{75, 0, "Path/File access error."}, ReportCase{76, 0, "Path not found."},
                      ReportCase{5, 0, "Unknown error."}),
    [](const auto& info) { return "Error" + std::to_string(info.param.number); });

TEST_F(GameTrap, ReportGoesToTheCallerOnceThePortIsOpen) {
    test::RecordingLine& caller = connect();
    run_failing(61, 1);
    EXPECT_THAT(caller.sent(), HasSubstr("Disk is full!"));
}

TEST_F(GameTrap, ReportBeforeThePortIsOpenStaysOnTheLocalScreen) {
    test::RecordingLine& caller = connect();
    // The line stays connected, so its silence comes from the flag and not from a missing line.
    gk::USR.PORT_OPEN = 0;
    run_failing(61, 1);
    EXPECT_THAT(screen_text(), HasSubstr("Disk is full!"));
    EXPECT_THAT(caller.sent(), ::testing::Not(HasSubstr("Disk is full!")));
}

}  // namespace
