// Start-up: each group of INITIALIZE's steps on real files in a temporary
// directory, with the command line, the environment and the clock replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "support/error_of.h"
#include "support/kit_state.h"
#include "support/program_end.h"
#include "support/temp_dir.h"

namespace {

using gk::USR;
using gk::VAR;
namespace startup = gk::startup;

// Ten o'clock is 36000 seconds after midnight, the number the clock tests below expect; the date
// returns in the node file, the score file and the day number.
const gk::platform::LocalTime kTenOClock{2026, 12, 22, 10, 0, 0, 0};

// Ten o'clock, then ten seconds later at every reading: the door's pauses
// pass at once.
gk::platform::LocalTime fast_clock() {
    // The count runs on across tests in the same process, so a test using this clock must not
    // expect an exact time. It stays within the day for 5040 readings.
    static int readings = 0;
    int seconds = 36000 + 10 * readings++;
    // The eighth reading, for example, has 36070 seconds, which gives 10 hours, 601 % 60 = 1
    // minute and 10 seconds.
    return {2026, 12, 22, seconds / 3600, seconds / 60 % 60, seconds % 60, 0};
}

// Rows and columns count from 1.
std::string screen_row(int row) {
    std::string text;
    for (int col = 1; col <= gk::platform::Screen::kCols; ++col)
        text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
    // Trailing blanks are cut. For a blank row find_last_not_of gives npos, and adding 1 wraps it
    // to 0, so the result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Every text the local screen shows, one row after the other.
std::string screen_text() {
    std::string all;
    // Empty rows add a line end too, and a text that runs over two rows is split by one, so a
    // search text must fit in a single row.
    for (int row = 1; row <= gk::platform::Screen::kRows; ++row) all += screen_row(row) + "\n";
    return all;
}

// Gives each test cleared kit state, an empty screen, the fixed clock and a directory with a valid
// kit configuration. Files written through dir are found by the start-up code under their bare
// names.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // USR and VAR are global, so values from the test before would otherwise remain.
        test::reset_kit_state();
        gk::platform::local_screen().reset();
        // Set again for every test, which also undoes the fast clock a previous test may have put
        // in.
        gk::platform::set_clock([] { return kTenOClock; });
        // Seven lines, in the order they are read: BBS software, local board name, sysop's first
        // and last name, then the settings for several nodes, @ codes and music.
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nx\r\n");
        environment({});
    }
    void TearDown() override {
        gk::platform::set_command_line({});
        gk::platform::set_environment({});
    }

    // Replaces the whole environment, not just the entries given, and adds LIB so that the kit
    // configuration is still found. A test about a missing LIB must therefore not use this helper.
    void environment(std::vector<std::string> entries) {
        entries.push_back("LIB=" + (dir.path() / "LIB").string());
        // The list is captured by copy because it is read after this call has returned.
        gk::platform::set_environment([entries] { return entries; });
    }
    void command_line(const std::string& text) {
        gk::platform::set_command_line([text] { return text; });
    }

    test::TempDir dir;
};

// Steps 1 to 7.

struct BaseNameCase {
    // What the door sets as its base name, and either the name kept or the refusal.
    const char* given;
    const char* base;       // PROGB$ after start-up, or "" when refused
    const char* message;    // the refusal on the local screen
};

class BaseName : public Startup, public ::testing::WithParamInterface<BaseNameCase> {};

TEST_P(BaseName, IsCheckedAndNamesTheDoorsFiles) {
    const BaseNameCase& c = GetParam();
    USR.PROGB_S = c.given;
    // The sentinel kDidNotEnd means the step returned normally, as opposed to ending the program
    // with a status.
    int status = test::ended_status([] { startup::initial_state(); });
    // An empty expected name marks a row where the door is refused.
    if (*c.base) {
        EXPECT_EQ(status, test::kDidNotEnd);
        EXPECT_EQ(USR.PROGB_S, c.base);
        // The kept base name ends in its dot, so the file names are made by adding three letters.
        EXPECT_EQ(VAR.NET_FILE_S, std::string(c.base) + "NET");
        EXPECT_EQ(VAR.SCORE_FILE_S, std::string(c.base) + "SCR");
        EXPECT_EQ(VAR.ALIAS_FILE_S, std::string(c.base) + "ALS");
        EXPECT_EQ(VAR.SYS_FILE_S, std::string(c.base) + "SYS");
    } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(screen_row(1), c.message);
    }
}

// The limit of 9 counts the dot: ABCDEFGH. has exactly 9 characters and passes, ABCDEFGHI. has 10
// and is refused. A dot already given is not doubled, and small letters become capitals.
INSTANTIATE_TEST_SUITE_P(
    Startup, BaseName,
    ::testing::Values(BaseNameCase{"zilcho", "ZILCHO.", ""}, BaseNameCase{"ABCDEFGH", "ABCDEFGH.", ""},
                      BaseNameCase{"GAME.", "GAME.", ""},
                      BaseNameCase{"ABCDEFGHI", "", "Data element: PROGB$=ABCDEFGHI., length > 9.  See GateKit.doc."},
                      BaseNameCase{"", "", "Data element: PROGB$ is empty.  See GateKit.doc."}));

TEST_F(Startup, InitialStateSetsTheConstantsAndTheLadderLabel) {
    USR.PROGB_S = "ZILCHO";
    USR.PROG_VERSION_S = "2.0";
    USR.SCORE_TYPE = 3;
    // The start time and the last key time checked below both come from the fixed clock.
    startup::start_clock();
    startup::initial_state();
    EXPECT_EQ(USR.PROG_VERSION_S, "v2.0");
    EXPECT_EQ(USR.SCORE_LABEL_S, " challenge ladder");
    // Score type 3 is the ladder, whose file ends in LDR where the other rows expect SCR.
    EXPECT_EQ(VAR.SCORE_FILE_S, "ZILCHO.LDR");
    EXPECT_EQ(USR.SCORE_SORT, 0);
    // Back one place, a blank over the character, and back again, since a backspace alone only
    // moves the cursor.
    EXPECT_EQ(USR.BS_S, "\b \b");
    EXPECT_EQ(USR.CLS_S, "\x1b[2J");
    EXPECT_EQ(VAR.STATUS_ALERT_CODES_S, "\x1b[0;1;33;41m");
    EXPECT_EQ(VAR.LOCAL_ECHO_CODES_S, "\x1b[0;1;36m");
    EXPECT_EQ(VAR.LOCAL_COLOR, -1);
    EXPECT_EQ(VAR.START_SECS, 36000);
    EXPECT_EQ(VAR.LAST_KEY_SECS, 36000);
    EXPECT_EQ(USR.INPUT_CASE, 1);
    EXPECT_EQ(VAR.WINDOW_BOTTOM, 23);
}

TEST_F(Startup, VersionTextGetsItsV) {
    // A leading v or V is kept as it is; anything else gets a v in front, and so does an empty
    // version.
    for (auto [given, kept] : {std::pair{"2.0", "v2.0"}, {"V3.1", "V3.1"}, {"v1", "v1"}, {"", "v"}}) {
        USR.PROGB_S = "DOOR";
        USR.PROG_VERSION_S = given;
        startup::initial_state();
        EXPECT_EQ(USR.PROG_VERSION_S, kept) << given;
    }
}

// Steps 8 to 12.

struct CommandLineCase {
    // The last three fields are the configuration file's name, what remains as the command line,
    // and whether local mode was asked for.
    const char* line;
    const char* config;
    const char* switches;
    int16_t local;
};

class CommandLine : public Startup, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, NamesTheConfigurationFileAndKeepsTheSwitches) {
    const CommandLineCase& c = GetParam();
    command_line(c.line);
    startup::read_command_line();
    EXPECT_EQ(USR.DOOR_CFG_FILE_S, c.config);
    EXPECT_EQ(USR.COMMAND_LINE_S, c.switches);
    EXPECT_EQ(USR.LOCAL_REQUEST, c.local);
}

// The text is put in capitals and /LOCAL is taken out wherever it stands. From "/local door.cfg"
// this leaves " DOOR.CFG" with its blank, while the file name itself is trimmed. A file name is
// dropped from the remaining text only when switches follow it.
INSTANTIATE_TEST_SUITE_P(Startup, CommandLine,
                         ::testing::Values(CommandLineCase{"/LOCAL", "", "", 1},
                                           CommandLineCase{"  door.cfg  ", "DOOR.CFG", "DOOR.CFG", 0},
                                           CommandLineCase{"DOOR.CFG /X", "DOOR.CFG", "/X", 0},
                                           CommandLineCase{"DOOR.CFG /local /fast", "DOOR.CFG", "/FAST", 1},
                                           CommandLineCase{"/local door.cfg", "DOOR.CFG", " DOOR.CFG", 1},
                                           CommandLineCase{"\\BBS\\DOORS\\DOOR.CFG", "\\BBS\\DOORS\\DOOR.CFG",
                                                           "\\BBS\\DOORS\\DOOR.CFG", 0}));

TEST_F(Startup, DoorConfigurationGivesDropFileBbsAndSysop) {
    // Blanks around each line are removed. The path is put in capitals but the names keep their
    // letter case, and the fifth line is ignored.
    dir.write("DOOR.CFG", "  c:\\bbs\\door.sys  \r\n The Board \r\nSam\r\n Sysop \r\nnot read\r\n");
    USR.DOOR_CFG_FILE_S = "DOOR.CFG";
    startup::read_door_config();
    EXPECT_EQ(USR.DROP_FILE_S, "C:\\BBS\\DOOR.SYS");
    EXPECT_EQ(USR.BBS_NAME_S, "The Board");
    EXPECT_EQ(USR.SYSOP_FIRST_S, "Sam");
    EXPECT_EQ(USR.SYSOP_LAST_S, "Sysop");
    EXPECT_EQ(USR.LOCAL_REQUEST, 0);
}

// The cleared state holds no configuration file name, and that alone selects local mode.
TEST_F(Startup, NoDoorConfigurationMeansLocalMode) {
    startup::read_door_config();
    EXPECT_EQ(USR.LOCAL_REQUEST, 1);
}

// Two of the four needed lines are there, so the read of the third raises 62, input past end of
// file. The number is caught by error_of before the trap could turn it into a report.
TEST_F(Startup, ShortDoorConfigurationIsAnError) {
    dir.write("DOOR.CFG", "DOOR.SYS\r\nBoard\r\n");
    USR.DOOR_CFG_FILE_S = "DOOR.CFG";
    EXPECT_EQ(test::error_of([] { startup::read_door_config(); }), 62);
}

// Steps 13 to 16.

TEST_F(Startup, KitConfigurationSetsTheFlags) {
    startup::read_environment();
    // LIB was set without a separator at its end; one is added so that file names can be appended
    // directly.
    EXPECT_EQ(VAR.LIB_DIR_S.back(), '\\');
    EXPECT_EQ(VAR.KIT_CFG_FILE_S, VAR.LIB_DIR_S + "GATKIT37.CFG");
    EXPECT_EQ(USR.BBS_SOFTWARE_S, "PCBoard");
    // The sysop is kept apart from the caller's board settings. USR has no board name yet at the
    // end of this test, because local mode was not requested.
    EXPECT_EQ(VAR.KIT_SYSOP_FIRST_S, "Sam");
    EXPECT_EQ(USR.MULTI_NODE, 1);
    EXPECT_EQ(USR.AT_CODES, 0);
    // The setting is "x", neither Y nor N, and the flag comes out as -1.
    EXPECT_EQ(USR.MUSIC_ON, -1);
    EXPECT_EQ(USR.BBS_NAME_S, "");
}

// LIB as set is tried first; a directory or file whose letter case differs
// from it is still found through the DOS name.
TEST_F(Startup, KitConfigurationFoundWhateverTheLetterCase) {
    // Each case differs from the DOS name or from LIB in one place only: the directory on disk,
    // the file on disk, or LIB itself.
    struct Case {
        const char* on_disk;
        const char* library;
    };
    for (const Case& c : {Case{"Lib/GATKIT37.CFG", "LIB"}, Case{"LIB/gatkit37.cfg", "LIB"},
                          Case{"LIB/GATKIT37.CFG", "lib"}}) {
        // A new directory for each pass, so that a file from the pass before cannot be the one
        // found.
        test::TempDir here;
        // The contents differ from those SetUp wrote, which proves that this file was read and not
        // the fixture's.
        here.write(c.on_disk, "Wildcat\r\nA Board\r\nPat\r\nLee\r\nN\r\nY\r\nN\r\n");
        std::vector<std::string> entries{"LIB=" + (here.path() / c.library).string()};
        gk::platform::set_environment([entries] { return entries; });
        startup::read_environment();
        EXPECT_EQ(USR.BBS_SOFTWARE_S, "Wildcat") << c.on_disk << " with LIB ending in " << c.library;
        EXPECT_EQ(VAR.KIT_SYSOP_LAST_S, "Lee") << c.on_disk;
        // Cleared so that the value read in this pass cannot satisfy the check of the next.
        USR.BBS_SOFTWARE_S.clear();
    }
}

TEST_F(Startup, LocalRequestTakesBoardAndSysopFromTheKitConfiguration) {
    // Must be set before the environment is read, because the board and sysop names are copied
    // during that step.
    USR.LOCAL_REQUEST = 1;
    startup::read_environment();
    EXPECT_EQ(USR.BBS_NAME_S, "Local Board");
    EXPECT_EQ(USR.SYSOP_FIRST_S, "Sam");
    EXPECT_EQ(USR.SYSOP_LAST_S, "Sysop");
}

struct DropPathCase {
    std::vector<std::string> environment;
    const char* path;
    const char* result;
};

class DropPath : public Startup, public ::testing::WithParamInterface<DropPathCase> {};

TEST_P(DropPath, TakesTheFirstOfEachToken) {
    environment(GetParam().environment);
    USR.DROP_FILE_S = GetParam().path;
    startup::read_environment();
    EXPECT_EQ(USR.DROP_FILE_S, GetParam().result);
}

// Only the first %NODE% is replaced, so the second stays in the path. A token whose variable is
// unset or empty also stays. Variable names match in any letter case and values are put in
// capitals: d:, \bbs and 2 together give D:\BBS\2\DOOR.SYS.
INSTANTIATE_TEST_SUITE_P(
    Startup, DropPath,
    ::testing::Values(DropPathCase{{"NODE=3"}, "\\BBS\\N%NODE%\\%NODE%.SYS", "\\BBS\\N3\\%NODE%.SYS"},
                      DropPathCase{{}, "\\BBS\\N%NODE%\\DOOR.SYS", "\\BBS\\N%NODE%\\DOOR.SYS"},
                      DropPathCase{{"node=2", "drive=d:", "Directory=\\bbs"}, "%DRIVE%%DIRECTORY%\\%NODE%\\DOOR.SYS",
                                   "D:\\BBS\\2\\DOOR.SYS"},
                      DropPathCase{{"NODE="}, "%NODE%\\DOOR.SYS", "%NODE%\\DOOR.SYS"}));

TEST_F(Startup, MissingLibEndsTheProgramWithBothMessages) {
    // Set directly, since the fixture's helper would add LIB.
    gk::platform::set_environment([] { return std::vector<std::string>{"PATH=/bin"}; });
    EXPECT_EQ(test::ended_status([] { startup::read_environment(); }), 1);
    EXPECT_EQ(screen_row(1), "Environment variable: LIB, missing.  See DOCS.");
    EXPECT_EQ(screen_row(2), "In AUTOEXEC.BAT do: SET LIB=<LOCATION OF GATKIT37.EXE>");
}

TEST_F(Startup, MissingKitConfigurationEndsTheProgram) {
    // SetUp wrote this file for every test; LIB still points at its directory.
    std::filesystem::remove(dir.path() / "LIB" / "GATKIT37.CFG");
    EXPECT_NE(test::ended_status([] { startup::read_environment(); }), test::kDidNotEnd);
    EXPECT_NE(screen_text().find("is NOT found on the disk!"), std::string::npos);
}

// Step 22.

struct EventCase {
    // The event is a time of day as HH:MM; the other two are seconds, before and after the limit
    // is applied.
    const char* event;
    double secs_left;
    double result;
};

// Needs no fixture: both functions work on their arguments alone, and the time of day is passed
// in.
class EventLimit : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventLimit, EndsTheDoorTwoMinutesBeforeTheEvent) {
    const EventCase& c = GetParam();
    double now = 10 * 3600;
    // The smaller of the time left and the time to the moment two minutes before the event, but
    // not under 60 seconds.
    EXPECT_EQ(startup::seconds_before_event(c.secs_left, startup::event_moment(c.event), now), c.result) << c.event;
}

// For 09:00 the moment is 32400 - 120 = 32280; that is past, so a day is added: 32280 + 86400 -
// 36000 = 82680. For 10:01 the moment is past but the event is not, so no day is added and the
// minimum of 60 applies. For 00:01 the moment falls at 23:59, or 86340, leaving 50340.
INSTANTIATE_TEST_SUITE_P(Startup, EventLimit,
                         ::testing::Values(EventCase{"10:10", 3600, 480},     // ten minutes ahead: eight minutes
                                           EventCase{"12:00", 3600, 3600},    // far enough: the time left stands
                                           EventCase{"09:00", 100000, 82680},  // past today: the same time tomorrow
                                           EventCase{"10:02", 3600, 60},      // under a minute: one minute
                                           EventCase{"10:01", 3600, 60},      // event a minute ahead: no time left, one minute
                                           EventCase{"00:01", 100000, 50340}));  // two minutes early: before midnight

TEST(EventMoment, IsTwoMinutesBeforeTheEvent) { EXPECT_EQ(startup::event_moment("23:30"), 23 * 3600 + 28 * 60); }

// Steps 17 to 23, after the drop file was read.

TEST_F(Startup, BadComPortIsReportedAsError255) {
    USR.PROGB_S = "DOOR";
    startup::initial_state();
    VAR.COM_NAME_S = "COM7:";
    // A speed has to be given, because without one the door would go into local mode instead of
    // refusing the port.
    USR.CALLER_BAUD_S = "2400";
    USR.DROP_FILE_S = "DOOR.SYS";
    // The refusal text is on the screen before the error is raised, so it can be checked though
    // the trap never runs.
    EXPECT_EQ(test::error_of([] { startup::choose_port(); }), 255);
    EXPECT_EQ(screen_row(1), "Invalid COM port value in DOOR.SYS.");
    EXPECT_EQ(gk::platform::local_screen().cell(1, 1).attr, 0x0E);  // bright yellow, not black on black
}

TEST_F(Startup, PortTwoHasItsUartAt2F8) {
    VAR.COM_NAME_S = "COM2:";
    USR.CALLER_BAUD_S = "9600";
    startup::choose_port();
    EXPECT_EQ(USR.LOCAL_MODE, 0);
    EXPECT_EQ(USR.COM_PORT, 2);
    EXPECT_EQ(VAR.UART_DATA, 0x2F8);
    // The line control and modem status registers lie 3 and 6 above the data register.
    EXPECT_EQ(VAR.UART_LCR, 0x2FB);
    EXPECT_EQ(VAR.UART_MSR, 0x2FE);
}

// A missing speed outweighs the port named in the drop file: COM1: is replaced by COM0:.
TEST_F(Startup, NoCallerSpeedMeansLocal) {
    VAR.COM_NAME_S = "COM1:";
    USR.CALLER_BAUD_S = "";
    startup::choose_port();
    EXPECT_EQ(USR.CALLER_BAUD_S, "Local");
    EXPECT_EQ(VAR.COM_NAME_S, "COM0:");
    EXPECT_EQ(USR.LOCAL_MODE, 1);
}

// Step 25.

class NodeGuard : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        // The guard works only with several nodes and NODE_CHECK still at 0, which is how the
        // cleared state leaves it.
        USR.MULTI_NODE = 1;
        USR.NODE_S = "2";
        VAR.NET_FILE_S = "DOOR.NET";
        set_output_state();
    }
    static void set_output_state();
};

// These tests do not run initial_state, so what the guard's messages need in order to reach the
// local screen is set by hand.
void NodeGuard::set_output_state() {
    USR.CR_S = "\r";
    USR.LF_S = "\n";
    USR.LOCAL_MODE = 1;
    USR.LOCAL_SCREEN = 1;
    VAR.WINDOW_BOTTOM = 23;
}

TEST_F(NodeGuard, FirstNodeTakesTheDoor) {
    startup::guard_node();
    // The 2 records that this node holds the door; the exit relies on it to remove the file.
    EXPECT_EQ(USR.NODE_CHECK, 2);
    EXPECT_EQ(dir.read("DOOR.NET"), "12-22-2026\r\n10:00\r\n2\r\n");
}

// The node number in the file decides, not its date: a file from this same node, left a day
// earlier, does not block it.
TEST_F(NodeGuard, FileLeftByThisNodeIsTakenAgain) {
    dir.write("DOOR.NET", "12-21-2026\r\n23:00\r\n2\r\n");
    startup::guard_node();
    EXPECT_EQ(USR.NODE_CHECK, 2);
}

TEST_F(NodeGuard, SecondNodeIsSentBackAndLeavesTheFile) {
    const std::string held = "12-22-2026\r\n09:58\r\n1\r\n";
    dir.write("DOOR.NET", held);
    // The refusal pauses before the door ends, and under the fixed clock no time would pass.
    gk::platform::set_clock(fast_clock);
    EXPECT_NE(test::ended_status([] { startup::guard_node(); }), test::kDidNotEnd);
    // Still 0, so the exit does not remove a file that belongs to the other node.
    EXPECT_EQ(USR.NODE_CHECK, 0);
    EXPECT_EQ(dir.read("DOOR.NET"), held);
    std::string shown = screen_text();
    EXPECT_NE(shown.find("Node #1 is currently using this door . . ."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Please try again later . . ."), std::string::npos);
}

TEST_F(NodeGuard, DoorForSeveralNodesOrOneNodeBbsIsNotGuarded) {
    // Either condition is enough to skip the guard: NODE_CHECK already 1, or a BBS with one node.
    for (auto [check, multi] : {std::pair<int16_t, int16_t>{1, 1}, {0, 0}}) {
        USR.NODE_CHECK = check;
        USR.MULTI_NODE = multi;
        startup::guard_node();
        EXPECT_EQ(USR.NODE_CHECK, check);
        EXPECT_FALSE(gk::platform::file_matches("DOOR.NET"));
    }
}

TEST_F(NodeGuard, BrokenNodeFileIsReportedAtItsSite) {
    // One line of the three. The guard runs its read under its own site, so the failure goes
    // through the trap and is reported with the node file as its cause.
    dir.write("DOOR.NET", "12-22-2026\r\n");
    USR.PROG_NAME_S = "Door";
    EXPECT_NE(test::ended_status([] { startup::guard_node(); }), test::kDidNotEnd);
    std::string shown = screen_text();
    EXPECT_NE(shown.find("Input past end of file"), std::string::npos) << shown;
    EXPECT_NE(shown.find("GK8: Error in DOOR.NET file."), std::string::npos) << shown;
}

// Steps 28 and 29.

TEST_F(Startup, MissingScoreFileBecomesAnEmptyTableAndEndsTheDoor) {
    USR.PROGB_S = "GAME";
    USR.PROG_NAME_S = "The Game";
    USR.SCORE_TYPE = 1;
    startup::initial_state();
    gk::platform::set_clock(fast_clock);
    // The environment step is not run here, so the directory for the log is set by hand, with the
    // separator it must end in.
    VAR.LIB_DIR_S = dir.path().string() + "\\";
    EXPECT_EQ(test::ended_status([] { startup::check_score_file(); }), 1) << "a refusal";
    const std::vector<std::string> log = gk::platform::read_lines("GKERROR.LOG");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(" GATKIT37 Error 53 at Line 60086 "), std::string::npos) << log[0];
    // Unlike the plain log lines, this one has the instruction added after the time.
    EXPECT_TRUE(log[0].ends_with(". you must setup the GAME.SCR file")) << log[0];
    std::vector<std::string> lines = gk::platform::read_lines("GAME.SCR");
    ASSERT_EQ(lines.size(), 8u);
    // Measured from the clock's 12-22-2026, the three dates are the last day of that month and the
    // last and first day of the month before.
    EXPECT_EQ(lines[0], " 10, 10, 0, 0, 1, 1, 0, 0, 0,12-31-2026,11-30-2026,11-01-2026");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "0,No Name,,,,12-22-2026");
    // Ten characters cover the door's name in brackets; the rest of the line is not checked.
    EXPECT_EQ(lines[4].substr(0, 10), "[The Game]");
    std::string shown = screen_text();
    EXPECT_NE(shown.find("Before you can use The Game"), std::string::npos) << shown;
    EXPECT_NE(shown.find("you must setup the GAME.SCR file"), std::string::npos);
    EXPECT_NE(shown.find("(ie. DU37Dore GAME.SCR /CREATE)."), std::string::npos);
}

TEST_F(Startup, ScoreFileThatExistsLetsTheDoorStart) {
    USR.PROGB_S = "GAME";
    USR.SCORE_TYPE = 3;
    startup::initial_state();
    // The name is in small letters while the door looks for GAME.LDR, so letter case does not
    // matter. The contents are not examined at this step.
    dir.write("game.ldr", "x\r\n");
    EXPECT_EQ(test::ended_status([] { startup::check_score_file(); }), test::kDidNotEnd);
}

// Step 34.

TEST_F(Startup, TodayIsAJulianDayNumber) {
    startup::set_today();
    // January 1, 2000 is day 2451545; 9497 days lead to January 1, 2026, and 355 more to December
    // 22.
    EXPECT_EQ(VAR.TODAY_JULIAN, 2461397);
}

}  // namespace
