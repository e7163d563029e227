// The conversions between what the BBS writes and what the door sees.
#include <vector>

#include "dropfile/drop_fixture.h"
#include "platform/clock.h"

namespace {

using gk::USR;
using gk::VAR;

using test::drop_file;

std::vector<std::string> written_lines(const test::TempDir& dir, const std::string& name) {
    std::vector<std::string> lines;
    const std::string text = dir.read(name);
    // A line counts when CR LF ends it: "A\r\n\r\nB" gives "A" and an empty line, and the
    // unfinished B is dropped.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class Conversions : public test::DropFileTest {
protected:
    // GET_BBS_DATA finds the file through DROP_FILE_S, so the name is set before the call. State
    // is not reset here; that is left to the caller.
    void read(const std::string& name, const std::string& text) {
        dir.write(name, text);
        USR.DROP_FILE_S = name;
        GET_BBS_DATA();
    }
};

TEST_F(Conversions, DoorSysFlags) {
    struct Case { const char* text; int flag; const char* written; };
    // An empty text reads as 0 but comes back as N, so it does not survive a round trip. A
    // lower-case y is neither yes nor no: it reads as -1 and is written back as it came.
    for (const Case& c : {Case{"Y", 1, "Y"}, Case{"N", 0, "N"}, Case{"", 0, "N"}, Case{"y", -1, "y"}}) {
        SCOPED_TRACE(c.text);
        test::reset_kit_state();
        // The same text goes into all five flag lines, so one set of expected values serves for
        // every flag.
        read("DOOR.SYS", drop_file("DOOR.SYS", 52, {{6, c.text}, {8, c.text}, {9, c.text}, {38, c.text}, {39, c.text}}));
        EXPECT_EQ(USR.LOCAL_SCREEN, c.flag);
        EXPECT_EQ(USR.PAGE_BELL, c.flag);
        EXPECT_EQ(USR.CALLER_ALARM, c.flag);
        EXPECT_EQ(USR.ERROR_CORRECTED, c.flag);
        EXPECT_EQ(USR.ANSI_CODES, c.flag);
        PUT_BBS_DATA();
        const std::vector<std::string> lines = written_lines(dir, "DOOR.SYS");
        // The at() call throws if the file came back with fewer lines, so a lost line cannot pass
        // unnoticed.
        for (int n : {6, 8, 9, 38, 39}) EXPECT_EQ(lines.at(n - 1), c.written) << "line " << n;
    }
}

TEST_F(Conversions, DoorSysWithoutSecondsLeftTakesTheMinutes) {
    read("DOOR.SYS", drop_file("DOOR.SYS", 52, {{18, ""}, {19, "30"}}));
    EXPECT_EQ(VAR.TIME_LIMIT, 30);
    EXPECT_EQ(USR.SECS_LEFT, 1800);
}

TEST_F(Conversions, CallinfoRateCodes) {
    struct Case { const char* code; const char* rate; };
    // Codes 0 to 5 are translated, and not in order of speed: 0 is 2400 while 1 is 300. Other
    // text, such as 6 or a rate written out as 14400, passes through unchanged.
    for (const Case& c : {Case{"0", "2400"}, Case{"1", "300"}, Case{"2", "1200"}, Case{"3", "9600"},
                          Case{"4", "19200"}, Case{"5", "Local"}, Case{"6", "6"}, Case{"14400", "14400"}}) {
        test::reset_kit_state();
        read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {{2, c.code}}));
        EXPECT_EQ(USR.CALLER_BAUD_S, c.rate) << c.code;
    }
}

TEST_F(Conversions, CallinfoConferenceLettersBothWays) {
    struct Read { const char* letters; const char* numbers; };
    // A letter becomes its place in the alphabet with a comma after it, the last one included: ABZ
    // gives 1,2,26, and no letters give an empty text.
    for (const Read& c : {Read{"ABZ", "1,2,26,"}, Read{"ACD", "1,3,4,"}, Read{"", ""}}) {
        test::reset_kit_state();
        read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {{12, c.letters}}));
        EXPECT_EQ(USR.CONFERENCES_S, c.numbers) << c.letters;
    }
    struct Write { const char* numbers; const char* letters; };
    // A number counts when a comma follows it, so "2,5" yields B and nothing for the 5. In
    // "1,27,2," the 27 becomes [, the character after Z in ASCII (64 + 27 = 91), and no letter
    // follows for the 2.
    for (const Write& c : {Write{"1,3,4,", "ACD"}, Write{"", ""}, Write{"1,27,2,", "A["}, Write{"2,5", "B"},
                           Write{"26,", "Z"}}) {
        test::reset_kit_state();
        read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {}));
        USR.CONFERENCES_S = c.numbers;
        PUT_BBS_DATA();
        EXPECT_EQ(written_lines(dir, "CALLINFO.BBS").at(11), c.letters) << c.numbers;
    }
}

TEST_F(Conversions, CallinfoLocalLineAndConnection) {
    read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {{28, "LOCAL"}, {29, "COM2"}, {33, "(MNP/ARQ)"}}));
    EXPECT_EQ(VAR.COM_NAME_S, "COM0:");
    EXPECT_EQ(USR.ERROR_CORRECTED, 1);
    PUT_BBS_DATA();
    // The connection text is not kept as read: a set flag is written in this fixed wording.
    EXPECT_EQ(written_lines(dir, "CALLINFO.BBS").at(32), "MNP/ARQ Connection");
}

TEST_F(Conversions, CallinfoConnectionSurvivesItsOwnWriteBack) {
    for (const char* connection : {"(MNP) Error Correcting", "MNP/ARQ Connection"}) {
        test::reset_kit_state();
        read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {{2, "3"}, {29, "COM1"}, {33, connection}}));
        EXPECT_EQ(USR.ERROR_CORRECTED, 1) << connection;
        PUT_BBS_DATA();
        // The reset clears the flag from the first read, so the second check depends on the file
        // alone. The read helper is not used here because it would overwrite what PUT_BBS_DATA has
        // just written.
        test::reset_kit_state();
        USR.DROP_FILE_S = "CALLINFO.BBS";
        GET_BBS_DATA();
        EXPECT_EQ(USR.ERROR_CORRECTED, 1) << "read back after writing " << connection;
    }
}

TEST_F(Conversions, CallinfoPortAsNameOrBareDigit) {
    struct Case { const char* port; const char* com_name; };
    // A missing colon is added, and a single digit also gets COM in front. Two digits are not
    // taken for a port number: 12 becomes 12: without the prefix.
    for (const Case& c : {Case{"COM2", "COM2:"}, Case{"COM1:", "COM1:"}, Case{"2", "COM2:"}, Case{"0", "COM0:"},
                          Case{"12", "12:"}}) {
        test::reset_kit_state();
        read("CALLINFO.BBS", drop_file("CALLINFO.BBS", 35, {{2, "3"}, {29, c.port}}));
        EXPECT_EQ(VAR.COM_NAME_S, c.com_name) << c.port;
    }
}

TEST_F(Conversions, ChainSecondsBecomeMinutes) {
    struct Case { const char* seconds; double minutes; double secs_left; };
    // Minutes are cut, not rounded, while the seconds keep their fraction: 2710.5 / 60 = 45.175
    // gives 45 minutes, and 59 seconds give 0 minutes with 59 still left.
    for (const Case& c : {Case{"2710.5", 45, 2710.5}, Case{"59", 0, 59}, Case{"3600", 60, 3600}}) {
        test::reset_kit_state();
        read("CHAIN.TXT", drop_file("CHAIN.TXT", 31, {{16, c.seconds}}));
        EXPECT_EQ(VAR.TIME_LIMIT, c.minutes) << c.seconds;
        EXPECT_EQ(USR.SECS_LEFT, c.secs_left) << c.seconds;
    }
}

TEST_F(Conversions, ChainLocalKeyboard) {
    read("CHAIN.TXT", drop_file("CHAIN.TXT", 31, {{15, "0"}, {20, "KB"}, {21, "2"}}));
    EXPECT_EQ(VAR.COM_NAME_S, "COM0:");
    EXPECT_EQ(USR.CALLER_BAUD_S, "Local");
}

TEST_F(Conversions, DorinfoLineSettings) {
    struct Case { const char* settings; const char* rate; const char* data_bits; };
    // The rate is the text before the blank, and 0 stays "0" instead of turning into "Local". A
    // bare rate without settings, 57600, gets 8 data bits.
    for (const Case& c : {Case{"2400 BAUD,N,8,1", "2400", "8"}, Case{"38400 BAUD,E,7,1", "38400", "7"},
                          Case{"0 BAUD,N,8,1", "0", "8"}, Case{"57600", "57600", "8"}}) {
        test::reset_kit_state();
        read("DORINFO1.DEF", drop_file("DORINFO1.DEF", 13, {{5, c.settings}}));
        EXPECT_EQ(USR.PORT_BAUD_S, c.rate) << c.settings;
        EXPECT_EQ(USR.CALLER_BAUD_S, c.rate) << c.settings;
        EXPECT_EQ(VAR.DATA_BITS_S, c.data_bits) << c.settings;
    }
}

TEST_F(Conversions, SfdoorsWords) {
    struct Case { const char* word; const char* graphics; const char* sysop_next; int corrected; const char* back; };
    // The comparison is exact: lower-case true counts as false, and so it comes back as FALSE.
    for (const Case& c : {Case{"TRUE", "GR", "N", 1, "TRUE"}, Case{"FALSE", "NG", " ", 0, "FALSE"},
                          Case{"true", "NG", " ", 0, "FALSE"}}) {
        SCOPED_TRACE(c.word);
        test::reset_kit_state();
        read("SFDOORS.DAT", drop_file("SFDOORS.DAT", 32, {{10, c.word}, {17, c.word}, {21, c.word}}));
        EXPECT_EQ(VAR.GRAPHICS_S, c.graphics);
        EXPECT_EQ(VAR.SYSOP_NEXT_S, c.sysop_next);
        EXPECT_EQ(USR.ERROR_CORRECTED, c.corrected);
        PUT_BBS_DATA();
        const std::vector<std::string> lines = written_lines(dir, "SFDOORS.DAT");
        EXPECT_EQ(lines.at(16), c.back);
        EXPECT_EQ(lines.at(20), c.back);
    }
}

TEST_F(Conversions, LocalModeMakesUpTheKitSysOp) {
    // The date and time of the made-up session come from this clock: 13:05:09 on 22 December 2026
    // is expected as 12-22-26 and 13:05, without the seconds.
    gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 13, 5, 9, 0}; });
    // The file names somebody else, so a name taken from it would show up in the checks below.
    dir.write("DOOR.SYS", drop_file("DOOR.SYS", 52, {{10, "SOMEONE ELSE"}}));
    USR.DROP_FILE_S = "DOOR.SYS";
    // The request and the SysOp's names must be in place before GET_BBS_DATA, which builds the
    // caller from them.
    USR.LOCAL_REQUEST = 1;
    VAR.KIT_SYSOP_FIRST_S = "PAT";
    VAR.KIT_SYSOP_LAST_S = "JONES";
    GET_BBS_DATA();

    EXPECT_EQ(USR.FULL_NAME_S, "PAT JONES");
    EXPECT_EQ(USR.FIRST_NAME_S, "PAT");
    EXPECT_EQ(USR.LAST_NAME_S, "JONES");
    EXPECT_EQ(VAR.COM_NAME_S, "COM0:");
    EXPECT_EQ(USR.CALLER_BAUD_S, "Local");
    EXPECT_EQ(VAR.TIME_LIMIT, 60);
    EXPECT_EQ(USR.SECS_LEFT, 3600);
    EXPECT_EQ(USR.LOCAL_SCREEN, 1);
    EXPECT_EQ(USR.PAGE_BELL, 1);
    EXPECT_EQ(USR.CALLER_ALARM, 1);
    EXPECT_EQ(USR.ERROR_CORRECTED, 1);
    EXPECT_EQ(USR.ANSI_CODES, 0);
    EXPECT_EQ(USR.SECURITY, 110);
    EXPECT_EQ(USR.LAST_DATE_ON_S, "12-22-26");
    EXPECT_EQ(USR.TIME_ON_S, "13:05");
    EXPECT_EQ(USR.HOME_PHONE_S.size(), 13u);
    // No lines are held from the file, and the write below must leave it byte for byte as it was.
    EXPECT_EQ(VAR.DROP_LINE_COUNT, 0);

    const std::string before = dir.read("DOOR.SYS");
    PUT_BBS_DATA();
    EXPECT_EQ(dir.read("DOOR.SYS"), before);
}

}  // namespace
