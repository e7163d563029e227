// The PCBoard trio: PCBOARD.SYS, PCBOARD.DAT and the USERS file, built here
// byte by byte, read into the elements and written back.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dropfile/drop_fixture.h"
#include "platform/files.h"
#include "support/output_state.h"
#include "support/recording_line.h"

namespace {

using gk::USR;
using gk::VAR;

// Replaces exactly as many bytes as it writes, so the record keeps its length and the later
// offsets stay right, as long as the field ends inside the record.
void put(std::string& record, std::size_t at, std::string_view bytes) { record.replace(at, bytes.size(), bytes); }

// Stores the low byte first: 5000 is 0x1388, so 0x88 goes to the given offset and 0x13 to the
// next. The cast to unsigned comes before the shift so that a negative value splits into its two
// plain bytes.
void put16(std::string& record, std::size_t at, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    record[at] = static_cast<char>(bits & 0xFF);
    record[at + 1] = static_cast<char>(bits >> 8);
}

// PCBOARD.SYS as PCBoard writes it, with bytes in the unused places that
// must come back unchanged.
std::string sys_record(std::size_t size) {
    // The dots and the runs of letters mark bytes that belong to no field checked here. A writer
    // that blanks or shifts them fails the comparison of the whole file.
    std::string r(size, '.');
    put(r, 0, "-1");
    put(r, 2, " 0");
    put(r, 4, "-1");
    put(r, 6, " 0");
    put(r, 8, "N");
    put(r, 9, "-1");
    put(r, 11, "Y");
    put(r, 12, "u");
    put(r, 13, "38400");
    put(r, 18, "14400");
    put16(r, 23, 2);
    put(r, 25, "JOHN           ");
    put(r, 40, "SECRET      ");
    put(r, 52, "abcd");
    put(r, 56, "14:05");
    put(r, 61, "ef");
    put16(r, 63, 5000);
    // A binary byte, not a digit: the reader must turn the value 3 into the text "3". The node
    // number at 111 is stored likewise, while the port at 125 is the character 1.
    r[65] = 3;
    put(r, 66, "ghijklmnopqr");
    put16(r, 78, 10);
    put(r, 80, "stuv");
    put(r, 84, "JOHN SMITH               ");
    put16(r, 109, 45);
    r[111] = 2;
    put(r, 112, "23:30");
    put(r, 117, "wxyzWXYZ");
    r[125] = '1';
    r[126] = 'k';
    // The ANSI flag is the 129th byte, so records of 127 and 128 bytes have no room for it and the
    // guard keeps the write inside the string.
    if (size > 128) r[128] = 1;
    return r;
}

// Items one to a line, but line 3 holds two: item 29 is on line 28.
std::string dat_file() {
    std::string text;
    for (int line = 1; line <= 120; ++line) {
        if (line == 3) {
            text += "first,second\r\n";
        } else if (line == 28) {
            text += "PCB\\USERS   \r\n";
        } else if (line == 109) {
            // By the same shift this is item 110, from which the reader must get DEFAULT_COLOR 7.
            text += "37\r\n";
        } else {
            text += "item of line " + std::to_string(line) + "\r\n";
        }
    }
    return text;
}

// The filler letter differs from record to record. All three carry the same name and fields, so
// only the filler shows whether the right record was written and its unused bytes kept.
std::string users_record(char filler) {
    std::string r(400, filler);
    put(r, 0, "JOHN SMITH               ");
    put(r, 25, "SPRINGFIELD             ");
    put(r, 61, "217-555-9876 ");
    put(r, 74, "217-555-1234 ");
    put(r, 87, "910831");
    put(r, 98, "N");
    put(r, 101, "910830");
    r[107] = 50;
    put16(r, 108, 12);
    r[110] = 24;
    put16(r, 111, 3);
    put16(r, 113, 7);
    put(r, 123, "COMMENT ONE                   ");
    put(r, 153, "COMMENT TWO                   ");
    // A blank expiry date reads as 00-00-00 and goes back as six zeros, so this field changes on
    // write-back though the test leaves its element alone.
    put(r, 185, "      ");
    // One bit for each conference, lowest bit first. 0x05 sets bits 0 and 2, and 0x81 in the fifth
    // byte sets 32 and 39; the list expected is "2,32,39,", without conference 0. The length 5 is
    // given because the string would otherwise end at the first zero byte.
    put(r, 193, std::string("\x05\x00\x00\x00\x81", 5));
    return r;
}

class PcboardTrio : public test::DropFileTest {
protected:
    // Writes the three files under lower-case names while DROP_FILE_S holds the DOS path in upper
    // case, so the tests also depend on the kit matching one to the other. The caller is record 2,
    // the one filled with b.
    void write_trio(std::size_t sys_size) {
        sys = sys_record(sys_size);
        users = users_record('a') + users_record('b') + users_record('c');
        dir.write("pcb/pcboard.sys", sys);
        dir.write("pcb/pcboard.dat", dat_file());
        dir.write("pcb/users", users);
        USR.DROP_FILE_S = "PCB\\PCBOARD.SYS";
    }

    // The bytes as first written, from which the tests build what they expect to find afterwards.
    std::string sys;
    std::string users;
};

TEST_F(PcboardTrio, EveryFieldIsRead) {
    write_trio(131);
    GET_BBS_DATA();

    EXPECT_EQ(VAR.DROP_FILE_SIZE, 131);
    EXPECT_EQ(VAR.DROP_KIND_S, "PCBOARD.SYS");
    EXPECT_EQ(USR.LOCAL_SCREEN, 1);
    EXPECT_EQ(VAR.PRINTER_S, "N");
    EXPECT_EQ(USR.PAGE_BELL, 1);
    EXPECT_EQ(USR.CALLER_ALARM, 0);
    EXPECT_EQ(VAR.SYSOP_NEXT_S, "N");
    EXPECT_EQ(USR.ERROR_CORRECTED, 1);
    EXPECT_EQ(VAR.GRAPHICS_S, "GR");
    EXPECT_EQ(USR.PORT_BAUD_S, "38400");
    EXPECT_EQ(USR.CALLER_BAUD_S, "14400");
    EXPECT_EQ(USR.USER_RECORD, 2);
    // The first name keeps its padding to 15 characters, unlike the password and the full name,
    // which are trimmed.
    EXPECT_EQ(USR.FIRST_NAME_S, "JOHN           ");
    EXPECT_EQ(USR.PASSWORD_S, "SECRET");
    EXPECT_EQ(USR.TIME_ON_S, "14:05");
    EXPECT_EQ(USR.DAY_LIMIT_K, 5000);
    EXPECT_EQ(USR.CONFERENCE_S, "3");
    EXPECT_EQ(USR.TIME_CREDITS, 10);
    EXPECT_EQ(USR.FULL_NAME_S, "JOHN SMITH");
    EXPECT_EQ(VAR.TIME_LIMIT, 45);
    // Derived from the limit in the record: 45 minutes times 60.
    EXPECT_EQ(USR.SECS_LEFT, 2700);
    EXPECT_EQ(USR.NODE_S, "2");
    EXPECT_EQ(USR.EVENT_TIME_S, "23:30");
    EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
    EXPECT_EQ(USR.ANSI_CODES, 1);

    // The path of PCBOARD.DAT is formed from the directory of PCBOARD.SYS; that of USERS comes
    // from item 29, with its trailing blanks cut.
    EXPECT_EQ(USR.PCB_DAT_FILE_S, "PCB\\PCBOARD.DAT");
    EXPECT_EQ(USR.USERS_FILE_S, "PCB\\USERS");
    EXPECT_EQ(USR.DEFAULT_COLOR, 7);

    EXPECT_EQ(USR.CITY_S, "SPRINGFIELD");
    EXPECT_EQ(USR.DATA_PHONE_S, "217-555-9876 ");
    EXPECT_EQ(USR.HOME_PHONE_S, "217-555-1234 ");
    // Stored as 910831, year first, and turned round to month, day, year.
    EXPECT_EQ(USR.LAST_DATE_ON_S, "08-31-91");
    EXPECT_EQ(USR.EXPERT_S, "N");
    EXPECT_EQ(USR.NEW_SCAN_DATE_S, "08-30-91");
    EXPECT_EQ(USR.SECURITY, 50);
    EXPECT_EQ(USR.TIMES_ON, 12);
    EXPECT_EQ(USR.PAGE_LENGTH, 24);
    EXPECT_EQ(USR.UPLOADS, 3);
    EXPECT_EQ(USR.DOWNLOADS, 7);
    EXPECT_EQ(USR.COMMENT1_S, "COMMENT ONE                   ");
    EXPECT_EQ(USR.COMMENT2_S, "COMMENT TWO                   ");
    EXPECT_EQ(USR.EXPIRE_DATE_S, "00-00-00");
    EXPECT_EQ(USR.CONFERENCES_S, "2,32,39,");
}

TEST_F(PcboardTrio, ARecordOfExactly128BytesHasNoAnsiFlag) {
    write_trio(128);
    GET_BBS_DATA();
    EXPECT_EQ(VAR.DROP_FILE_SIZE, 128);
    EXPECT_EQ(USR.ANSI_CODES, 0);
    EXPECT_EQ(USR.FULL_NAME_S, "JOHN SMITH");
}

// The parameter is 1 for a door that ends with a hang-up requested and 0 for one that does not.
class PcboardWriteBack : public PcboardTrio, public ::testing::WithParamInterface<int> {};

TEST_P(PcboardWriteBack, StoresTheChangesAndKeepsEveryOtherByte) {
    const bool hung_up = GetParam() == 1;
    write_trio(131);
    GET_BBS_DATA();

    // Changed on purpose without a matching change below: the name must stay as it was in both
    // files.
    USR.FULL_NAME_S = "John Smith";
    hold_clock(901);  // of the 45 minutes read, 1799 seconds are left: 30 minutes, rounded
    USR.TIME_CREDITS = 5;
    USR.LOCAL_SCREEN = 0;
    VAR.SYSOP_NEXT_S = " ";
    USR.CITY_S = "SHELBYVILLE";
    USR.SECURITY = 60;
    USR.TIMES_ON = 13;
    USR.PAGE_LENGTH = 25;
    USR.UPLOADS = 4;
    USR.DOWNLOADS = 8;
    USR.LAST_DATE_ON_S = "12-22-26";
    USR.EXPERT_S = "Y";
    USR.COMMENT2_S = "NEW COMMENT";
    USR.HANGUP_REQUEST = hung_up ? 1 : 0;
    PUT_BBS_DATA();

    std::string expected_sys = sys;
    put(expected_sys, 0, " 0");
    put(expected_sys, 8, " ");
    put16(expected_sys, 78, 5);
    put16(expected_sys, 109, 30);  // 1799 seconds are 29.98 minutes, rounded
    // A hang-up blanks bytes 9 to 126, the credits and minutes just set included, so this has to
    // come after them. Bytes 0 to 8 and those from 127 on stay. The USERS record is updated either
    // way.
    if (hung_up) put(expected_sys, 9, std::string(118, ' '));
    EXPECT_EQ(dir.read("pcb/pcboard.sys"), expected_sys);

    std::string expected_user = users_record('b');
    put(expected_user, 25, "SHELBYVILLE             ");
    put(expected_user, 87, "261222");
    put(expected_user, 98, "Y");
    expected_user[107] = 60;
    put16(expected_user, 108, 13);
    expected_user[110] = 25;
    put16(expected_user, 111, 4);
    put16(expected_user, 113, 8);
    put(expected_user, 153, "NEW COMMENT                   ");
    put(expected_user, 185, "000000");
    EXPECT_EQ(dir.read("pcb/users"), users_record('a') + expected_user + users_record('c'));
}

INSTANTIATE_TEST_SUITE_P(AfterAndWithoutHangUp, PcboardWriteBack, ::testing::Values(0, 1));

TEST_F(PcboardTrio, MultiNodeLocksOnlyWhileItReadsAndWrites) {
    write_trio(131);
    USR.MULTI_NODE = 1;
    GET_BBS_DATA();
    // ERR_CONTEXT is 0 again once the work file is closed. Taking the lock in a block of its own
    // proves it is free, since FileLock throws when it is held, and gives it up before the kit
    // needs the file.
    EXPECT_EQ(USR.ERR_CONTEXT, 0);
    { gk::platform::FileLock free_again("PCB\\PCBOARD.SYS"); }
    PUT_BBS_DATA();
    EXPECT_EQ(USR.ERR_CONTEXT, 0);
    { gk::platform::FileLock free_again("PCB\\USERS"); }
}

TEST_F(PcboardTrio, AFileHeldByAnotherNodeIsALockConflict) {
    write_trio(131);
    USR.MULTI_NODE = 1;
    {
        gk::platform::FileLock other_node("PCB\\PCBOARD.SYS");
        // The first number is the error, the second the site where it arose; 70 is the lock
        // conflict.
        EXPECT_EQ(test::failure_of(GET_BBS_DATA), (test::Failure{70, 60043}));
        EXPECT_EQ(USR.ERR_CONTEXT, 0) << "the exit closes the work file";
    }
    USR.ERR_CONTEXT = 0;
    // The other node's lock ended with its block, so this read succeeds. It has to, as a
    // write-back after a failed read writes nothing and would not reach the lock on USERS.
    GET_BBS_DATA();
    gk::platform::FileLock other_node("PCB\\USERS");
    EXPECT_EQ(test::failure_of(PUT_BBS_DATA), (test::Failure{70, 60114}));
}

// PRINT.USING closes the kit's work file first: a record file a door opened
// with a record-field routine is closed, its lock released.
TEST_F(PcboardTrio, PrintUsingClosesTheRecordFileAndItsLock) {
    write_trio(131);
    USR.MULTI_NODE = 1;
    GET_BBS_DATA();
    SET_USERS_FIELDS();
    // While the record file is open ERR_CONTEXT stays at 70, and the lock is held with it.
    EXPECT_EQ(USR.ERR_CONTEXT, 70);
    EXPECT_THROW(gk::platform::FileLock("PCB\\USERS"), gk::KitError) << "held by the work file";
    USR.USING_TYPE_S = "%";
    USR.USING_FORMAT_S = "###";
    USR.OUT_TEXT_S = "7";
    USR.NODE_S = "1";
    PRINT_USING();
    EXPECT_EQ(USR.OUT_TEXT_S, "  7");
    EXPECT_EQ(USR.ERR_CONTEXT, 0);
    gk::platform::FileLock free_again("PCB\\USERS");
}

TEST_F(PcboardTrio, AReadThatFailedWritesNothingBack) {
    write_trio(131);
    USR.MULTI_NODE = 1;
    {
        gk::platform::FileLock other_node("PCB\\USERS");
        // PCBOARD.SYS has been read by then and USERS fails. The lock is gone before the
        // write-back, so it is the failed read, not the lock, that keeps both files unchanged.
        EXPECT_EQ(test::failure_of(GET_BBS_DATA), (test::Failure{70, 60080}));
    }
    USR.ERR_CONTEXT = 0;
    PUT_BBS_DATA();
    EXPECT_EQ(dir.read("pcb/pcboard.sys"), sys);
    EXPECT_EQ(dir.read("pcb/users"), users);
}

TEST_F(PcboardTrio, BrokenFilesFailAtTheirSites) {
    struct Case {
        const char* label;
        std::function<void(const test::TempDir&)> spoil;
        test::Failure failure;
    };
    const Case cases[] = {
        {"PCBOARD.SYS shorter than 128 bytes",
         [](const test::TempDir& d) { d.write("pcb/pcboard.sys", sys_record(127)); }, {50, 60043}},
        {"PCBOARD.DAT without item 110",
         [](const test::TempDir& d) { d.write("pcb/pcboard.dat", dat_file().substr(0, 1000)); }, {62, 60045}},
        {"no USERS record for the caller",
         [](const test::TempDir& d) { d.write("pcb/users", users_record('a')); }, {62, 60080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::reset_kit_state();
        // Writes all three files anew and sets DROP_FILE_S again after the reset. The case then
        // spoils one of them, so no damage is carried over from the case before.
        write_trio(131);
        c.spoil(dir);
        EXPECT_EQ(test::failure_of(GET_BBS_DATA), c.failure);
    }
}

TEST_F(PcboardTrio, AUsersRecordGoneAtTheEndFailsAtAWriterSite) {
    write_trio(131);
    GET_BBS_DATA();
    // Cut down to one record after a good read, so the failure can only come from the writer.
    dir.write("pcb/users", users_record('a'));
    EXPECT_EQ(test::failure_of(PUT_BBS_DATA), (test::Failure{62, 60114}));
}

// The caller hangs up while another node holds PCBOARD.SYS: the carrier-loss
// exit's write-back fails once, after one round of lock retries, is logged
// once, and the door still ends with its node file removed.
TEST_F(PcboardTrio, LockHeldWhenTheCallerHangsUpEndsTheDoorAfterOneRoundOfRetries) {
    write_trio(131);
    USR.MULTI_NODE = 1;
    GET_BBS_DATA();
    test::set_output_state();
    test::RecordingLine& line = test::use_recording_line();
    USR.LOCAL_MODE = 0;
    USR.PORT_OPEN = -1;
    VAR.LIB_DIR_S = dir.path().string() + "\\";
    VAR.NET_FILE_S = "TESTDOOR.NET";
    gk::platform::replace_lines("TESTDOOR.NET", {"12-22-2026", "14:00", "3"});
    USR.NODE_CHECK = 2;
    double paused = 0;
    // Adds up the pauses the kit asks for, so that the number of retry rounds can be checked
    // below.
    gk::platform::set_pause_hook([&](double seconds) { paused += seconds; });
    // Taken only after the read, which would otherwise meet the lock itself.
    gk::platform::FileLock other_node("PCB\\PCBOARD.SYS");
    line.drop_carrier();
    // OUT_PUT is expected to end the door by throwing; if it returned instead, the status would
    // stay -1 and the check for 1 would fail.
    int status = -1;
    try {
        OUT_PUT();
    } catch (const test::DoorEnded& ended) {
        status = ended.status;
    }
    gk::platform::set_caller_line(nullptr);
    EXPECT_EQ(status, 1);
    std::string log = dir.read("GKERROR.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TESTDOOR.NET"));
    // One round of retries pauses about 7.4 seconds; a second one would add to the sum and go past
    // the tolerance.
    EXPECT_NEAR(paused, 7.4, 0.05) << "seconds of lock retries";
    EXPECT_EQ(dir.read("pcb/pcboard.sys"), sys) << "nothing written past the lock";
}

}  // namespace
