// The table's lock on a network of nodes holds file work alone: whatever
// the caller sees (and the SysOp's keys served meanwhile) comes while another
// node could take the lock, and a failure lets it go before it is reported.
#include <gmock/gmock.h>

#include "score/score_fixture.h"

namespace {

using gk::USR;
using ::testing::HasSubstr;

class TableLock : public test::ScoreTable {
protected:
    void SetUp() override {
        test::ScoreTable::SetUp();
        USR.MULTI_NODE = 1;
        // Every write to the caller notes whether another node could take
        // the table's lock at that moment.
        line->note_events([](const std::string& event) {
            try {
                gk::platform::FileLock other_node("ZILCHO.LDR");
            } catch (const gk::KitError&) {
                return event + " [table locked]";
            }
            return event;
        });
    }

    std::vector<std::string> written_while_locked() const {
        std::vector<std::string> locked;
        for (const std::string& event : line->events())
            if (event.ends_with(" [table locked]")) locked.push_back(event);
        return locked;
    }
};

struct CallCase {
    const char* name;
    void (*call)();
    const char* told;
};

class CallerOutside : public TableLock, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallerOutside, TheLock) {
    const CallCase& c = GetParam();
    dir.write("ZILCHO.LDR", test::score_file(" 10, 10, 1, 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                             {"30,Ann Lee,,,,06-01-1994"}));
    line->feed("n");
    USR.SCORE = 40;
    c.call();
    EXPECT_THAT(line->sent(), HasSubstr(c.told));
    EXPECT_EQ(written_while_locked(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Calls, CallerOutside,
                         ::testing::Values(CallCase{"GetScoreOfANewName", GET_SCORE, "A new name for the"},
                                           CallCase{"Post", HIGH_SCORE, "Your score for this game is "}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bulletin's directory is missing: the table is written, the bulletin
// fails, and the report and the closing screen follow with the table free.
TEST_F(TableLock, AFailureInsideLetsTheLockGoBeforeTheReport) {
    std::string file = test::score_file(" 10, 10, 1, 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                        {"30,Ann Lee,,,,06-01-1994"});
    file.replace(file.find("\r\n\r\n"), 4, "\r\nNO_SUCH_DIR\\BULLETIN.TXT\r\n");
    dir.write("ZILCHO.LDR", file);
    use_moving_clock();
    gk::platform::set_pause_hook([](double) {});
    try {
        GET_SCORE();
        ADD_FAILURE() << "the door went on";
    } catch (const test::DoorEnded& end) {
        EXPECT_EQ(end.failure.number, 76);
    }
    EXPECT_THAT(line->sent(), HasSubstr("Please notify SysOp"));
    EXPECT_THAT(line->sent(), HasSubstr("Thank you for using"));
    EXPECT_EQ(written_while_locked(), std::vector<std::string>{});
}

}  // namespace
