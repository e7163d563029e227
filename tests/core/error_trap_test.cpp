// The error trap: retries, tolerated failures, the report and its cause lines
// by site, where the report goes, which exit ends the door, and the error log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "base/error.h"
#include "platform/files.h"
#include "support/door_test.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The end is appended after the last text too, so a block of lines matches only when its final
// line is complete. The default suits the screen text; the report test passes "\r\n" for what went
// over the line.
std::string lines(const std::vector<std::string>& texts, const char* end = "\n") {
    std::string joined;
    for (const std::string& text : texts) joined += text + end;
    return joined;
}

// Common base of the parameterized fixtures below, so that they share the two helpers.
class Trap : public test::DoorTest {
protected:
    // A step that fails with `number` every time it runs.
    int end_by_failing(int16_t number, int32_t site) {
        // The step has no way to succeed, so a retried error uses up its retries before the trap
        // ends the door. The result is the status the door ended with.
        return test::ended_status([&] { gk::at_site(site, [&] { gk::raise_error(number); }); });
    }

    // A log that was never written counts as empty. The file is looked for first because
    // read_lines raises error 53 for a missing file, and that would hide the result being tested.
    std::vector<std::string> error_log() {
        std::string log = gk::VAR.LIB_DIR_S + "GKERROR.LOG";
        return gk::platform::file_matches(log) ? gk::platform::read_lines(log) : std::vector<std::string>{};
    }
};

// One failure and the waiting expected before its report. Where pauses is 0 the value of pause
// plays no part.
struct RetryCase {
    const char* name;
    int16_t number;
    int32_t site;
    // Put in ERR_CONTEXT before the failure: 70 asks for retries on a lock, 0 asks for nothing.
    int16_t context;
    std::size_t pauses;  // before the report
    double pause;
    const char* text;  // first report line
};

class Retries : public Trap, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retries, RetryThenReport) {
    const RetryCase& c = GetParam();
    gk::USR.ERR_CONTEXT = c.context;
    EXPECT_EQ(end_by_failing(c.number, c.site), 1);
    // The parentheses matter: (74, 0.1) builds 74 entries of 0.1, while braces would build a list
    // of two numbers. Both the count and the length of each pause must match.
    EXPECT_EQ(pauses, std::vector<double>(c.pauses, c.pause));
    // The text must stand directly before the line end, so a row expecting plain "Permission
    // denied" fails if the file lock suffix is added.
    EXPECT_THAT(screen_text(), HasSubstr(std::string(c.text) + "\nPlease notify SysOp: Program failure in Test Door.\n"));
}

// Error 24 is retried without being asked for. Error 57 is retried at sites 60200 and 60350 but
// not at 60300, with the longer pause. Errors 70 and 63 are retried only while ERR_CONTEXT is 70,
// which also adds the suffix to their text; 53 is not retried even then.
INSTANTIATE_TEST_SUITE_P(
    Cases, Retries,
    ::testing::Values(RetryCase{"DeviceFault", 24, 60300, 0, 74, 0.1, "Device fault"},
                      RetryCase{"DeviceIoAtOutputSite", 57, 60200, 0, 74, 0.3, "Device I/O error"},
                      RetryCase{"DeviceIoAtEchoSite", 57, 60350, 0, 74, 0.3, "Device I/O error"},
                      RetryCase{"DeviceIoElsewhere", 57, 60300, 0, 0, 0, "Device I/O error"},
                      RetryCase{"LockConflict", 70, 60300, 70, 74, 0.1, "Permission denied- File lock error"},
                      RetryCase{"LockedRecord", 63, 60300, 70, 74, 0.1, "Bad record number- File lock error"},
                      RetryCase{"LockConflictNotAskedFor", 70, 60300, 0, 0, 0, "Permission denied"},
                      RetryCase{"MissingFile", 53, 60300, 0, 0, 0, "File not found"},
                      RetryCase{"MissingFileWhileLocking", 53, 60300, 70, 0, 0, "File not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trap, LockFreedWithinSecondsGivesNoReport) {
    // Held through a pointer so that the hook below can release it in the middle of the retries,
    // as another node would.
    auto other_node = std::make_unique<gk::platform::FileLock>("SHARED.DAT");
    on_pause = [&] {
        // The count already includes the current pause, so the lock goes during the 30th and the
        // next try succeeds. That is well below the 74 pauses after which the trap gives up.
        if (pauses.size() == 30) other_node.reset();
    };
    // Without this request a lock conflict ends the door at once, as the LockConflictNotAskedFor
    // row shows.
    gk::USR.ERR_CONTEXT = 70;
    // Starts at zero; the value -1 is what the door's own trap uses to hand over a failure.
    gk::USR.ERR_RETRIES = 0;
    // A retry runs the whole step again, so the lock is requested anew each time. While it is
    // refused, the constructor fails and the write after it is not reached.
    gk::at_site(60620, [] {
        gk::platform::FileLock lock("SHARED.DAT");
        gk::platform::replace_lines("SHARED.DAT", {"written"});
    });
    EXPECT_EQ(pauses.size(), 30u);
    EXPECT_EQ(gk::platform::read_lines("SHARED.DAT"), std::vector<std::string>{"written"});
    EXPECT_THAT(screen_text(), Not(HasSubstr("Program failure")));
}

// With ERR_CONTEXT at 53 the failing step is given up without a pause and control returns to the
// statement after at_site. The trap leaves 1 in ERR_CONTEXT as the sign that the file was missing,
// and clears the pending output text.
TEST_F(Trap, MissingFileToleratedWhenAskedFor) {
    gk::USR.OUT_TEXT_S = "pending";
    gk::USR.ERR_CONTEXT = 53;
    bool went_on = false;
    gk::at_site(60089, [] { gk::platform::read_lines("ABSENT.TXT"); });
    // A second step at the same site shows that the tolerated failure leaves later steps able to
    // run.
    gk::at_site(60089, [&] { went_on = true; });
    EXPECT_TRUE(went_on);
    EXPECT_EQ(gk::USR.ERR_CONTEXT, 1);
    EXPECT_EQ(gk::USR.OUT_TEXT_S, "");
    EXPECT_TRUE(pauses.empty());
}

// One failure and the whole report expected for it; the causes are the lines that follow "Possible
// cause(s)", in order.
struct ReportCase {
    const char* name;
    int16_t number;
    int32_t site;
    const char* text;  // first report line
    std::vector<std::string> causes;
    bool local_only;  // the report on the local screen only; the caller gets `to_caller`
    const char* to_caller = "";
};

// A caller waiting while the door starts is not left in silence.
const char* const kToWaitingCaller = "\r\nPlease notify SysOp: Program failure in Test Door.\r\n";

class Report : public Trap, public ::testing::WithParamInterface<ReportCase> {};

// A caller is on the line; the report goes to both screens, or during start-up
// and for a broken remote write to the local screen only.
TEST_P(Report, LinesAndCausesBySite) {
    // The file names set below turn up in the expected lines: the drop file's path in the GK101
    // and GK102 texts, its kind in GK3, and the kit configuration's path in GK5.
    const ReportCase& c = GetParam();
    test::RecordingLine& line = connect();
    gk::USR.DROP_FILE_S = "C:\\BBS\\DOOR.SYS";
    gk::VAR.DROP_KIND_S = "DOOR.SYS";
    gk::VAR.KIT_CFG_FILE_S = "C:\\LIB\\GATKIT37.CFG";
    EXPECT_EQ(end_by_failing(c.number, c.site), 1);

    // The expected report is built in the order it is shown, and the causes are added at the end.
    // It is then searched for as one block, so a missing, extra or reordered line fails the test.
    std::vector<std::string> report{c.text, "Please notify SysOp: Program failure in Test Door.",
                                    "Error " + std::to_string(c.number) + " in line " + std::to_string(c.site) + ".",
                                    "", "Type GKERROR.LOG to see all logged errors.", "Possible cause(s) ...."};
    report.insert(report.end(), c.causes.begin(), c.causes.end());
    EXPECT_THAT(screen_text(), HasSubstr(lines(report)));
    // For a local report everything sent is compared, not just searched, so no report line may
    // reach the caller beyond the short notice. For RemoteWrite even the notice is absent, since
    // sending is what failed.
    if (c.local_only)
        EXPECT_EQ(line.sent(), c.to_caller);
    else
        EXPECT_THAT(line.sent(), HasSubstr(lines(report, "\r\n")));
}

const std::vector<std::string> kUnknown{"GK14: Unknown error."};

// The start-up sites, 60041 to 60084, give GK1 first and then the file or step concerned. The same
// drop file failing at 60110 gives GK3 alone and reaches both screens. Error 255 has no text of
// its own and nothing is pending, so its report opens with an empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Report,
    ::testing::Values(
        ReportCase{"DoorConfig", 62, 60041, "Input past end of file",
                   {"GK1: Error in INITIALIZE subroutine.", "GK2: Error in TESTDOOR.CFG file."}, true, kToWaitingCaller},
        ReportCase{"DropFileAtStart", 62, 60043, "Input past end of file",
                   {"GK1: Error in INITIALIZE subroutine.", "GK3: Error in DOOR.SYS file."}, true, kToWaitingCaller},
        ReportCase{"PcboardDat", 62, 60045, "Input past end of file",
                   {"GK1: Error in INITIALIZE subroutine.", "GK4: Error in PCBOARD.DAT file."}, true, kToWaitingCaller},
        ReportCase{"KitConfig", 62, 60046, "Input past end of file",
                   {"GK1: Error in INITIALIZE subroutine.", "GK5: Error in C:\\LIB\\GATKIT37.CFG file."}, true, kToWaitingCaller},
        ReportCase{"PortOpening", 68, 60047, "Device unavailable",
                   {"GK1: Error in INITIALIZE subroutine.", "GK6: Error in COM port opening sequences."}, true, kToWaitingCaller},
        ReportCase{"UsersFile", 62, 60080, "Input past end of file",
                   {"GK1: Error in INITIALIZE subroutine.", "GK7: Error in USERS file."}, true, kToWaitingCaller},
        ReportCase{"NodeFile", 70, 60084, "Permission denied",
                   {"GK1: Error in INITIALIZE subroutine.", "GK8: Error in TESTDOOR.NET file."}, true, kToWaitingCaller},
        ReportCase{"BadComPort", 255, 60042, "", {"GK1: Error in INITIALIZE subroutine.", "GK14: Unknown error."}, true, kToWaitingCaller},
        ReportCase{"DropFileUnreadable", 101, 60043, "GK101: Error reading C:\\BBS\\DOOR.SYS BBS filename",
                   {"GK1: Error in INITIALIZE subroutine.", "GK3: Error in DOOR.SYS file."}, true, kToWaitingCaller},
        ReportCase{"DropFileUnwritable", 102, 60110, "GK102: Error writing C:\\BBS\\DOOR.SYS BBS filename",
                   {"GK3: Error in DOOR.SYS file."}, false},
        ReportCase{"UsersWriteBack", 70, 60114, "Permission denied", {"GK7: Error in USERS file."}, false},
        ReportCase{"ColourCode", 5, 60144, "Illegal function call", {"GK9: Error in @X## color subroutine."}, false},
        ReportCase{"Macro", 9, 60145, "Subscript out of range", {"GK10: Error in @@ macro subroutine."}, false},
        ReportCase{"RemoteWrite", 5, 60170, "Illegal function call",
                   {"GK11: Error in OUT.PUT subroutine.", "GK11: Make sure TESTDOOR.CFG has the correct paths",
                    "GK11: to your TestBBS system files (ie. DOOR.SYS)!"},
                   true},
        ReportCase{"Elsewhere", 11, 60498, "Division by zero", kUnknown, false},
        ReportCase{"LogicFailure", 19, 60300, "No way back from an error", kUnknown, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Memory that cannot be had, in any step, is error 7 through the trap.
TEST_F(Trap, AllocationFailureIsOutOfMemory) {
    // The step throws the standard exception instead of calling raise_error, so the trap itself
    // has to turn it into a number while keeping the site.
    EXPECT_EQ(test::ended_status([] { gk::at_site(60300, [] { throw std::bad_alloc(); }); }), 1);
    EXPECT_THAT(screen_text(), HasSubstr("Out of memory\nPlease notify SysOp: Program failure in Test Door.\n"
                                         "Error 7 in line 60300.\n"));
    // Stops the test here if the log is empty, because the next line reads its first entry.
    ASSERT_EQ(error_log().size(), 1u);
    EXPECT_THAT(error_log()[0], HasSubstr(" Error 7 at Line 60300 "));
}

// Error 200 has no text in the trap, so whatever OUT_TEXT_S held at the failure becomes the first
// report line.
TEST_F(Trap, NumberWithoutTextReportsThePendingText) {
    gk::USR.OUT_TEXT_S = "left by the routine";
    end_by_failing(200, 60300);
    EXPECT_THAT(screen_text(), HasSubstr("left by the routine\nPlease notify SysOp"));
}

// One failure and whether the door's closing screen follows its report.
struct EndCase {
    const char* name;
    int16_t number;
    int32_t site;
    bool closing_screen;
};

class End : public Trap, public ::testing::WithParamInterface<EndCase> {};

TEST_P(End, ClosingScreenOnlyWhereTheDoorCanStillTalk) {
    const EndCase& c = GetParam();
    EXPECT_EQ(end_by_failing(c.number, c.site), 1);
    // The thanks line stands for the closing screen; its presence must equal the flag, so an
    // unwanted screen fails as well as a missing one.
    EXPECT_EQ(screen_text().find("Thank you for using") != std::string::npos, c.closing_screen);
    // Whichever exit is taken, the failure is logged exactly once.
    EXPECT_EQ(error_log().size(), 1u);
}

// The rows sit on the edges of the rules. At the neutral site 60300 errors 5 and 25 skip the
// closing screen and 26 gets it, while 57, 68 and 69 skip it too. Error 61 gets it there, so in
// the later rows the site alone decides: 60040, 60090, 60101, 60117 and 60170 skip it, 60118 and
// 1200 do not.
INSTANTIATE_TEST_SUITE_P(Cases, End,
                         ::testing::Values(EndCase{"IllegalCall", 5, 60300, false},
                                           EndCase{"LastOfTheLowNumbers", 25, 60300, false},
                                           EndCase{"FirstAfterThem", 26, 60300, true},
                                           EndCase{"DeviceIo", 57, 60300, false},
                                           EndCase{"DeviceUnavailable", 68, 60300, false},
                                           EndCase{"BufferOverflow", 69, 60300, false},
                                           EndCase{"DiskFull", 61, 60300, true},
                                           EndCase{"StartUpFirst", 61, 60040, false},
                                           EndCase{"StartUpLast", 61, 60090, false},
                                           EndCase{"RemoteWrite", 61, 60170, false},
                                           EndCase{"DropFileFirst", 61, 60101, false},
                                           EndCase{"DropFileLast", 61, 60117, false},
                                           EndCase{"AfterDropFile", 61, 60118, true},
                                           EndCase{"DoorSite", 61, 1200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty line straight after the cause is where the closing screen begins, so nothing may come
// between the two.
TEST_F(Trap, HighScoreCauseOpensTheClosingScreen) {
    EXPECT_EQ(end_by_failing(61, 61100), 1);
    EXPECT_THAT(screen_text(), HasSubstr("Possible cause(s) ....\nGK12: Error in HIGH SCORE subroutine.\n\n"));
}

// Where the failure arose: in a step run by the kit's trap, or in the door, which then calls one
// of the two exits itself.
enum class Origin { kit, door_then_exitg, door_then_exitnomsg };

struct LogCase {
    const char* name;
    Origin origin;
    int32_t site;  // of a kit failure
    int16_t number;
    const char* line;
};

class Log : public Trap, public ::testing::WithParamInterface<LogCase> {};

TEST_P(Log, OneLineInTheSharedForm) {
    const LogCase& c = GetParam();
    // An entry is already there, so the test also shows that the log is added to and not replaced.
    gk::platform::append_line(gk::VAR.LIB_DIR_S + "GKERROR.LOG", "an earlier door's line");
    if (c.origin == Origin::kit) {
        EXPECT_EQ(end_by_failing(c.number, c.site), 1);
    } else {
        // The door's own trap hands its failure over.
        gk::USR.ERR_CONTEXT = c.number;
        // The -1 marks ERR_CONTEXT as a real failure. Both exits then log it and end with status
        // 1, though no step failed under at_site.
        gk::USR.ERR_RETRIES = -1;
        bool closing_screen = c.origin == Origin::door_then_exitg;
        EXPECT_EQ(test::ended_status([&] { closing_screen ? EXITG() : EXITNOMSG(); }), 1);
    }
    EXPECT_EQ(error_log(), (std::vector<std::string>{"an earlier door's line", c.line}));
    // Only the bare name is kept here, while the file itself is written in the library directory.
    EXPECT_EQ(gk::VAR.ERROR_LOG_S, "GKERROR.LOG");
}

// The name before "Error" tells whose failure it is: GATKIT37 for the kit's site 60105, but the
// door's own name for site 1200 and for both handed-over failures.
INSTANTIATE_TEST_SUITE_P(
    Cases, Log,
    ::testing::Values(
        LogCase{"KitSite", Origin::kit, 60105, 62,
                "Test Door GATKIT37 Error 62 at Line 60105 on Node #3 on 12-22-2026 at 14:05."},
        LogCase{"DoorSite", Origin::kit, 1200, 6,
                "Test Door TESTDOOR Error 6 at Line 1200 on Node #3 on 12-22-2026 at 14:05."},
        LogCase{"HandedOverByTheDoor", Origin::door_then_exitg, 0, 53,
                "Test Door TESTDOOR Error 53 at Line 0 on Node #3 on 12-22-2026 at 14:05."},
        LogCase{"HandedOverWithoutClosingScreen", Origin::door_then_exitnomsg, 0, 61,
                "Test Door TESTDOOR Error 61 at Line 0 on Node #3 on 12-22-2026 at 14:05."}),
    [](const auto& info) { return std::string(info.param.name); });

// With no failure handed over, the same exit ends with status 0 and writes no log.
TEST_F(Trap, NothingLoggedForAnOrdinaryEnd) {
    EXPECT_EQ(test::ended_status([] { EXITNOMSG(); }), 0);
    EXPECT_TRUE(error_log().empty());
    EXPECT_EQ(gk::VAR.ABNORMAL_END, 0);
}

// Removing the node file fails at every try: the failure is reported and
// logged once and the door still ends, instead of starting its exit over and
// over.
TEST_F(Trap, FailureInTheLastStepsStillEnds) {
    // A directory takes the node file's name, and the entry inside it keeps it from being removed
    // as an empty directory would be.
    std::filesystem::create_directory(dir.path() / "TESTDOOR.NET");
    std::filesystem::create_directory(dir.path() / "TESTDOOR.NET" / "inside");
    // The value 2 means this node took the door, so the exit tries to remove the node file; with 1
    // it leaves the file alone.
    gk::USR.NODE_CHECK = 2;
    EXPECT_EQ(test::ended_status([] { EXITG(); }), 1);
    EXPECT_EQ(error_log().size(), 1u);
    std::string screen = screen_text();
    EXPECT_THAT(screen, HasSubstr("Please notify SysOp"));
    // The first and last places found are the same, so the closing screen was not shown a second
    // time after the failure.
    EXPECT_EQ(screen.find("Thank you for using"), screen.rfind("Thank you for using"));
}

}  // namespace
