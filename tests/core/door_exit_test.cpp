// The door's two exits: the closing screen and time given back of EXITG, and
// the order of EXITNOMSG's effects on the line, the screens and the files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/startup.h"
#include "platform/files.h"
#include "support/door_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class DoorExit : public test::DoorTest {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        gk::platform::replace_lines("TESTDOOR.NET", {"12-22-2026", "14:00", "3"});
        gk::USR.NODE_CHECK = 2;
    }

    std::string log_path() const { return gk::VAR.LIB_DIR_S + "GKERROR.LOG"; }

    // Each event of the line, with what the files and the screen showed then.
    void watch(test::RecordingLine& line) {
        line.note_events([this](const std::string& event) {
            std::string noted = event;
            if (gk::platform::file_matches(log_path())) noted += " +log";
            if (gk::platform::file_matches("TESTDOOR.NET")) noted += " +node";
            if (screen_text().find("Carrier Lost...... Returning to Test BBS") != std::string::npos) noted += " +notice";
            return noted;
        });
    }
};

// The door's trap handed over a failure, and the carrier of a modem line is
// gone: logged first, then DTR, the notice, the hang-up, the node file.
TEST_F(DoorExit, HardEndOnAModemLineInOrder) {
    test::RecordingLine& line = connect(true);
    line.drop_carrier();
    watch(line);
    gk::USR.ERR_CONTEXT = 57;
    gk::USR.ERR_RETRIES = -1;
    EXPECT_EQ(test::ended_status([] { EXITNOMSG(); }), 1);
    EXPECT_THAT(line.events(), ElementsAre("DTR on +log +node", "DTR off +log +node +notice", "DTR on +log +node +notice",
                                         "write ATH1\r +log +node +notice"));
    EXPECT_FALSE(gk::platform::file_matches("TESTDOOR.NET"));
    EXPECT_EQ(gk::VAR.ABNORMAL_END, 1);
    EXPECT_EQ(gk::USR.HANGUP_REQUEST, 1);
}

// A pty or socket caller never sees "ATH1", and dropping DTR hangs it up at
// once, without the modem's second.
TEST_F(DoorExit, HardEndOnALineWithoutModem) {
    test::RecordingLine& line = connect(false);
    line.drop_carrier();
    EXPECT_EQ(test::ended_status([] { EXITNOMSG(); }), 1);
    EXPECT_THAT(line.events(), ElementsAre("DTR on", "DTR off", "DTR on"));
    EXPECT_LT(clock_readings, 2) << "a second was spent";
    EXPECT_FALSE(gk::platform::file_matches(log_path()));
    EXPECT_THAT(screen_text(), HasSubstr("\nCarrier Lost...... Returning to Test BBS\n"));
}

TEST_F(DoorExit, LocalModeLeavesTheLineAlone) {
    test::RecordingLine& line = connect(true);
    gk::USR.LOCAL_MODE = 1;
    line.drop_carrier();
    gk::USR.NODE_CHECK = 1;
    EXPECT_EQ(test::ended_status([] { EXITNOMSG(); }), 0);
    EXPECT_TRUE(line.events().empty());
    EXPECT_THAT(screen_text(), Not(HasSubstr("Carrier Lost")));
    EXPECT_TRUE(gk::platform::file_matches("TESTDOOR.NET"));
}

// Start-up refused the door before the port was open: there is no carrier
// to have lost.
TEST_F(DoorExit, NoLineOpenYet) {
    gk::USR.LOCAL_MODE = 0;
    EXPECT_EQ(test::ended_status([] { EXITNOMSG(); }), 0);
    EXPECT_THAT(screen_text(), Not(HasSubstr("Carrier Lost")));
}

TEST_F(DoorExit, ClosingScreenAndTimeGivenBack) {
    test::RecordingLine& line = connect(false);
    gk::USR.PROG_NAME_S = "Fifteen Chars!!";
    gk::USR.TIME_CREDITS = 10;
    gk::VAR.CHAT_TOTAL_SECS = 120;
    gk::VAR.START_SECS = 14 * 3600 + 5 * 60;
    gk::USR.SECS_LEFT = 42 * 60;
    gk::USR.LOCAL_REQUEST = 1;  // no drop file to write back
    EXPECT_EQ(test::ended_status([] { EXITG(); }), 0);
    EXPECT_THAT(line.sent(), HasSubstr("\r\n\r\n" + std::string(22, ' ') + "Thank you for using Fifteen Chars!!!\r\n\r\n"));
    EXPECT_THAT(line.sent(), HasSubstr("Returning to Test BBS.  Please wait while TestBBS reloads . . .\r\n"));
    EXPECT_EQ(gk::USR.TIME_CREDITS, 12);
    EXPECT_EQ(gk::VAR.TIME_LIMIT, gk::USR.REMAINING_MINS);
    EXPECT_GE(gk::VAR.TIME_LIMIT, 40);
    EXPECT_FALSE(gk::platform::file_matches("TESTDOOR.NET"));
}

// HANGUP: the whole closing screen, and only then the line is dropped.
TEST_F(DoorExit, HangupAfterTheClosingScreen) {
    test::RecordingLine& line = connect(true);
    gk::USR.LOCAL_REQUEST = 1;
    EXPECT_EQ(test::ended_status([] { HANGUP(); }), 0);
    ASSERT_GE(line.events().size(), 4u);
    std::vector<std::string> last(line.events().end() - 4, line.events().end());
    EXPECT_THAT(last, ElementsAre("DTR on", "DTR off", "DTR on", "write ATH1\r"));
    EXPECT_THAT(line.sent(), HasSubstr(" reloads . . .\r\n"));
}

// A door that forces the local screen on gives the BBS back the display flag
// it gave: DOOR.SYS line 6 goes back as the BBS wrote it.
class ForcedLocalScreen : public DoorExit, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForcedLocalScreen, GivesTheBbsItsDisplayFlagBack) {
    std::vector<std::string> lines(52);
    lines[5] = GetParam();
    lines[9] = "JOHN DOE";
    lines[18] = "30";
    gk::platform::replace_lines("DOOR.SYS", lines);
    gk::USR.DROP_FILE_S = "DOOR.SYS";
    gk::USR.LOCAL_REQUEST = 0;
    gk::USR.FORCE_LOCAL_SCREEN = 1;
    gk::startup::read_caller();
    EXPECT_EQ(gk::USR.LOCAL_SCREEN, 1);
    EXPECT_EQ(test::ended_status([] { EXITG(); }), 0);
    EXPECT_EQ(gk::platform::read_lines("DOOR.SYS").at(5), GetParam());
}

INSTANTIATE_TEST_SUITE_P(DoorExit, ForcedLocalScreen, ::testing::Values("Y", "N"));

}  // namespace
