// The six text formats, each as a BBS writes it: read into the elements, a
// change made by the door, written back and compared byte for byte.
#include <functional>
#include <map>
#include <vector>

#include "dropfile/drop_fixture.h"

namespace {

using gk::USR;
using gk::VAR;

// One format with its file, the checks after reading and the change a door makes. drop_file and
// on_disk may differ in case and in the path separator, so the kit has to find the file by its DOS
// name. Keys of changed_lines count from 1, as the formats number their lines.
struct FormatCase {
    const char* label;
    const char* drop_file;  // DROP.FILE$ as the kit holds it (upper case)
    const char* on_disk;    // the name the BBS gave it
    const char* line_end;
    std::vector<std::string> lines;
    std::function<void()> check_read;
    std::function<void()> change;
    std::map<int, std::string> changed_lines;  // what the writer puts in place of lines read
};

// Cuts blanks at both ends, as the writer does with the lines it puts back, and leaves other white
// space alone. A line of blanks alone gives an empty string; without that check substr would throw
// on the npos position.
std::string without_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const std::vector<std::string> kDoorSys = {
    "COM1:", "38400", "8", "1", "19200", "Y", "N", "Y", "Y", "JOHN SMITH   ", "SPRINGFIELD, IL", "555-1234",
    "(217)555-9876", "SECRET", "50", "12", "08-31-91", "2700", "45", "GR", "24", "N", "1,2,3", "1", "12-31-99",
    "42", "Z", "3", "7", "120", "5000", "01-15-70", "C:\\BBS\\", "C:\\BBS\\GEN\\", "THE SYSOP", "JOHNNY", "23:30  ",
    "Y", "N", "Y", "7", "10", "08-30-91", "14:05", "09:12", "20", "2", "1500", "3200", "Likes doors", "4", "6"};

// 13 lines, shared by both DORINFO cases, which differ in line end, in the case of the file name
// and in what the door changes.
const std::vector<std::string> kDorinfo = {"THE BBS",   "THE",  "SYSOP", "COM2", "2400 BAUD,E,7,1", "0",
                                           "JANE",      "DOE",  "OGDEN, UT", "1", "30", "60", "-1"};

std::vector<std::string> callinfo_lines() {
    std::vector<std::string> lines(35);
    lines[0] = "JOHN SMITH";
    lines[1] = "3";
    lines[2] = "SPRINGFIELD";
    lines[3] = "20";
    lines[4] = "30";
    lines[5] = "COLOR";
    lines[6] = "PASSWD";
    lines[7] = "17";
    // One letter for each conference, A being 1: ABZ reads as "1,2,26,", and the change to
    // "1,3,4," below is written as ACD.
    lines[11] = "ABZ";
    lines[12] = "3";
    lines[14] = "1000";
    lines[16] = "555-1234";
    lines[17] = "08-31-91 14:05";
    lines[18] = "NOVICE";
    lines[19] = "All";
    lines[20] = "08-30-91";
    lines[22] = "23";
    lines[24] = "5";
    lines[25] = "9";
    lines[26] = "8";
    lines[27] = "REMOTE";
    lines[28] = "COM1";
    lines[29] = "01-01-70";
    lines[30] = "9600";
    lines[32] = "(MNP) Error Correcting";
    lines[34] = "2";
    return lines;
}

const std::vector<std::string> kSfdoors = {
    "17",   "JOHN SMITH", "PASSWD", "JOHN", "14400", "1",    "45",    "",     "",        "TRUE", "50",
    "3",    "7",          "2700",   "",     "600",   "TRUE", "",      "",     "38400",   "TRUE", "4",
    "",     "2",          "20",     "2",    "5000",  "xyz",  "1500",  "3200", "555-1234", "SPRINGFIELD"};

const std::vector<std::string> kChain = {
    "17", "JOHNNY", "JOHN SMITH", "", "21", "M", "0", "08-31-91", "80", "24", "50", "0", "0", "1", "1",
    "2710.5", "C:\\WWIV\\GFILES\\", "C:\\WWIV\\DATA\\", "LOG.TXT", "KB", "1", "MY BBS", "THE SYSOP", "0", "12",
    "333", "4", "444", "8", "8N1", "0"};

// Copies the line vectors above when the program starts. Objects of one file are set up in the
// order they are defined, so the table has to stay below them or it would copy vectors not yet
// built.
const FormatCase kCases[] = {
    {"DOOR.SYS", "DOORS\\DOOR.SYS", "doors/door.sys", "\r\n", kDoorSys,
     [] {
         EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
         EXPECT_EQ(USR.PORT_BAUD_S, "38400");
         EXPECT_EQ(USR.CALLER_BAUD_S, "19200");
         EXPECT_EQ(USR.FULL_NAME_S, "JOHN SMITH");
         EXPECT_EQ(USR.FIRST_NAME_S, "JOHN");
         EXPECT_EQ(USR.LAST_NAME_S, "SMITH");
         EXPECT_EQ(VAR.DROP_NAME_S, "JOHN SMITH");
         EXPECT_EQ(USR.HOME_PHONE_S, "555-1234     ");
         EXPECT_EQ(USR.DATA_PHONE_S, "(217)555-9876");
         EXPECT_EQ(USR.SECURITY, 50);
         EXPECT_EQ(USR.TIMES_ON, 12);
         EXPECT_EQ(VAR.TIME_LIMIT, 45);
         EXPECT_EQ(USR.SECS_LEFT, 2700);
         EXPECT_EQ(VAR.GRAPHICS_S, "GR");
         EXPECT_EQ(USR.PAGE_LENGTH, 24);
         EXPECT_EQ(USR.USER_RECORD, 42);
         EXPECT_EQ(USR.UPLOADS, 3);
         EXPECT_EQ(USR.DOWNLOADS, 7);
         EXPECT_EQ(USR.DAY_KBYTES, 120);
         EXPECT_EQ(USR.DAY_LIMIT_K, 5000);
         EXPECT_EQ(USR.EVENT_TIME_S, "23:30");
         EXPECT_EQ(USR.LOCAL_SCREEN, 1);
         EXPECT_EQ(USR.PAGE_BELL, 1);
         EXPECT_EQ(USR.CALLER_ALARM, 1);
         EXPECT_EQ(USR.ERROR_CORRECTED, 1);
         EXPECT_EQ(USR.ANSI_CODES, 0);
         EXPECT_EQ(VAR.RECORD_LOCKING_S, "Y");
         EXPECT_EQ(USR.DEFAULT_COLOR, 7);
         EXPECT_EQ(USR.TIME_CREDITS, 10);
         EXPECT_EQ(VAR.DROP_FIELDS.DAY_FILES, 2);
         EXPECT_EQ(USR.DAY_FILES_MAX, 20);
         EXPECT_EQ(USR.UP_KBYTES, 1500);
         EXPECT_EQ(USR.DOWN_KBYTES, 3200);
         EXPECT_EQ(USR.COMMENT1_S, "Likes doors");
         EXPECT_EQ(USR.DOORS_OPENED, 4);
         EXPECT_EQ(USR.MSGS_LEFT, 6);
     },
     [] {
         // Not among the changed lines: the file keeps the name as the BBS wrote it, in capitals.
         USR.FULL_NAME_S = "John Smith";
         USR.CITY_S = "SHELBYVILLE";
         USR.SECS_LEFT = 1799;
         USR.LOCAL_SCREEN = 0;
         USR.UPLOADS = 4;
         USR.TIME_CREDITS = 5;
         USR.DOORS_OPENED = 5;
     },
     {{6, "N"}, {11, "SHELBYVILLE"}, {18, "1799"}, {19, "29"}, {28, "4"}, {42, "5"}, {51, "5"}}},

    {"DORINFO1.DEF", "DORINFO1.DEF", "dorinfo1.def", "\n", kDorinfo,
     [] {
         EXPECT_EQ(VAR.BBS_SYSOP_S, "THE");
         // The colon is added in reading, as the file has COM2 without it.
         EXPECT_EQ(VAR.COM_NAME_S, "COM2:");
         EXPECT_EQ(USR.FULL_NAME_S, "JANE DOE");
         EXPECT_EQ(USR.CITY_S, "OGDEN, UT");
         EXPECT_EQ(USR.PORT_BAUD_S, "2400");
         EXPECT_EQ(USR.CALLER_BAUD_S, "2400");
         EXPECT_EQ(VAR.DATA_BITS_S, "7");
         EXPECT_EQ(VAR.GRAPHICS_S, "GR");
         EXPECT_EQ(USR.SECURITY, 30);
         EXPECT_EQ(USR.SECS_LEFT, 3600);
     },
     [] {
         // Here a name in small letters does go back, unlike the full name in DOOR.SYS.
         USR.FIRST_NAME_S = "Jane";
         USR.SECURITY = 40;
         USR.SECS_LEFT = 1234;
     },
     {{7, "Jane"}, {11, "40"}, {12, "20"}}},

    {"DORINFO2.DEF", "DORINFO2.DEF", "DORINFO2.DEF", "\r\n", kDorinfo,
     [] { EXPECT_EQ(USR.FIRST_NAME_S, "JANE"); }, [] { USR.LAST_NAME_S = "ROE"; }, {{8, "ROE"}, {12, "60"}}},

    {"CALLINFO.BBS", "CALLINFO.BBS", "callinfo.bbs", "\r\n", callinfo_lines(),
     [] {
         EXPECT_EQ(USR.CALLER_BAUD_S, "9600");
         EXPECT_EQ(USR.CONFERENCES_S, "1,2,26,");
         EXPECT_EQ(VAR.GRAPHICS_S, "GR");
         EXPECT_EQ(USR.EXPERT_S, "N");
         EXPECT_EQ(USR.PROTOCOL_S, "N");
         EXPECT_EQ(USR.ERROR_CORRECTED, 1);
         EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
         EXPECT_EQ(USR.LAST_DATE_ON_S, "08-31-91");
         EXPECT_EQ(USR.NODE_S, "2");
         EXPECT_EQ(USR.USER_RECORD, 17);
         EXPECT_EQ(VAR.DROP_FIELDS.DAY_FILES, 3);
         EXPECT_EQ(USR.BIRTH_DATE_S, "01-01-70");
     },
     [] {
         USR.CONFERENCES_S = "1,3,4,";
         USR.PROTOCOL_S = "Z";
         USR.ERROR_CORRECTED = 0;
     },
     {{5, "30"}, {12, "ACD"}, {20, "Z"}, {33, "Normal Connection"}}},

    {"SFDOORS.DAT", "SFDOORS.DAT", "sfdoors.dat", "\n", kSfdoors,
     [] {
         EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
         EXPECT_EQ(VAR.GRAPHICS_S, "GR");
         EXPECT_EQ(VAR.SYSOP_NEXT_S, "N");
         EXPECT_EQ(USR.ERROR_CORRECTED, 1);
         EXPECT_EQ(USR.FIRST_NAME_S, "JOHN");
         EXPECT_EQ(USR.LAST_NAME_S, "SMITH");
         EXPECT_EQ(USR.SECS_LEFT, 2700);
         EXPECT_EQ(USR.CONFERENCE_S, "4");
         EXPECT_EQ(USR.UP_KBYTES, 1500);
     },
     [] {
         USR.TIME_CREDITS = 5;
         VAR.SYSOP_NEXT_S = " ";
         USR.CALLER_BAUD_S = "Local";
     },
     {{5, "0"}, {16, "300"}, {17, "FALSE"}}},

    {"CHAIN.TXT", "WWIV\\CHAIN.TXT", "wwiv/chain.txt", "\r\n", kChain,
     [] {
         EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
         EXPECT_EQ(USR.CALLER_BAUD_S, "Local");
         EXPECT_EQ(USR.ALIAS_S, "JOHNNY");
         // The minutes as text keep a leading blank, the way BASIC writes a positive number.
         EXPECT_EQ(VAR.DROP_FIELDS.MINS_LEFT_S, " 45");
         EXPECT_EQ(VAR.TIME_LIMIT, 45);
         // The half second survives the reading and can be compared exactly; the minute count
         // above still drops it, as 2710.5 seconds are 45 whole minutes.
         EXPECT_EQ(USR.SECS_LEFT, 2710.5);
         EXPECT_EQ(USR.GEN_DIR_S, "C:\\WWIV\\GFILES\\");
         EXPECT_EQ(USR.TIMES_ON, 12);
     },
     [] {
         USR.SECS_LEFT = 1799;
         VAR.GRAPHICS_S = "NG";
         USR.ALIAS_S = "JJ";
     },
     {{2, "JJ"}, {14, "0"}, {16, "1799"}}},
};

// GoogleTest finds this by the type of its argument and shows the label in its messages instead of
// the raw bytes of the case.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

class TextFormats : public test::DropFileTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextFormats, ReadChangedAndWrittenBack) {
    const FormatCase& c = GetParam();
    std::string on_disk;
    for (const std::string& line : c.lines) on_disk += line + c.line_end;
    dir.write(c.on_disk, on_disk);
    USR.DROP_FILE_S = c.drop_file;
    // Has to come before the read, so that no second passes between reading and writing back.
    hold_clock();  // the time left changes only as the case changes it

    GET_BBS_DATA();
    EXPECT_EQ(VAR.DROP_LINE_COUNT, static_cast<int>(c.lines.size()));
    // The size counts the line ends too, so it differs between LF and CR LF files with the same
    // lines.
    EXPECT_EQ(VAR.DROP_FILE_SIZE, static_cast<int>(on_disk.size()));
    c.check_read();

    c.change();
    PUT_BBS_DATA();
    std::string expected;
    // Lines the case does not list are expected as they were read, but trimmed. The key counts
    // from 1 and the vector from 0, hence n - 1.
    for (std::size_t n = 1; n <= c.lines.size(); ++n) {
        auto changed = c.changed_lines.find(static_cast<int>(n));
        expected += (changed != c.changed_lines.end() ? changed->second : without_blanks(c.lines[n - 1])) + c.line_end;
    }
    EXPECT_EQ(dir.read(c.on_disk), expected);
}

// The time left goes back as the caller has it when the door ends, in each
// format's own unit: after 5 1/2 minutes in the door, one of them in a chat
// (not charged), 45 minutes become 2430 seconds, 40 whole minutes.
class TimeWrittenBack : public test::DropFileTest {};

TEST_F(TimeWrittenBack, AsTheCallerHasItWhenTheDoorEnds) {
    struct Case {
        const char* name;
        int count;
        std::initializer_list<std::pair<int, std::string>> read;
        std::map<int, std::string> written;
    };
    // The minutes written are 40 because 2430 seconds are 40.5 minutes and the half is dropped.
    // SFDOORS.DAT is given the minutes alone and must still write both of its time lines.
    const Case cases[] = {
        {"DOOR.SYS", 52, {{18, "2700"}, {19, "45"}}, {{18, "2430"}, {19, "40"}}},
        {"DORINFO1.DEF", 13, {{5, "2400 BAUD,N,8,1"}, {12, "45"}}, {{12, "40"}}},
        {"CALLINFO.BBS", 35, {{5, "45"}}, {{5, "40"}}},
        {"SFDOORS.DAT", 32, {{7, "45"}}, {{7, "40"}, {14, "2430"}}},
        {"CHAIN.TXT", 31, {{16, "2700"}}, {{16, "2430"}}},
        {"DOOR32.SYS", 11, {{1, "0"}, {9, "45"}}, {{9, "40"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left in the elements, the chat time included, before the
        // next file is read.
        test::reset_kit_state();
        dir.write(c.name, test::drop_file(c.name, c.count, c.read));
        USR.DROP_FILE_S = c.name;
        hold_clock();
        GET_BBS_DATA();
        // Moves the held clock 330 seconds on from the read. With the 60 seconds of chat taken
        // off, 270 are charged, and 2700 less 270 leaves 2430.
        hold_clock(330);
        VAR.CHAT_TOTAL_SECS = 60;
        PUT_BBS_DATA();
        const std::string written = dir.read(c.name);
        std::vector<std::string> lines;
        // Collects only lines closed by CR LF, so a last line without its end would be missing
        // from the count.
        for (std::size_t start = 0, end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(written.substr(start, end - start));
        // Stops the test on a wrong count, since the next line indexes the vector by line number
        // without a check of its own.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.count));
        for (const auto& [n, text] : c.written) EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)], text) << "line " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, TextFormats, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // A test name may hold only letters, digits and underscores, so
                             // DOOR.SYS becomes DOOR_SYS. The label is copied first because it
                             // cannot be changed in place.
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

}  // namespace
