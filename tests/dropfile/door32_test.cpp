// DOOR32.SYS in the forms hosts write it: either line end, lines after the
// eleven, the line's handle, emulation, and time left in minutes or seconds.
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "dropfile/drop_fixture.h"
#include "platform/line.h"

namespace {

using gk::USR;
using gk::VAR;

// Tests send DOOR32.SYS through GET_BBS_DATA and PUT_BBS_DATA and check USR, VAR and the text left
// on disk. This helper supplies the eleven lines, of which the first, second, ninth and tenth
// vary; joined adds the chosen line end, and the fixture's read and written go to and from the
// file. Time left shrinks as the clock moves, so the clock is held still unless a test moves it.
// The last tests go on to open the line that the file names, with GATKIT_COM1 set and removed
// around them.
std::vector<std::string> door32(const std::string& comm_type, const std::string& handle, const std::string& minutes,
                                const std::string& emulation) {
    return {comm_type, handle, "38400", "Mystic 1.12", "17", "John Smith", "Johnny", "50", minutes, emulation, "3"};
}

// The last line gets its end too; written counts only ended lines and would lose it otherwise.
std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

class Door32 : public test::DropFileTest {
protected:
    void read(const std::string& text) {
        // The name on disk is lower case and the one asked for is upper case, so each read also
        // depends on a lookup that ignores case.
        dir.write("door32.sys", text);
        USR.DROP_FILE_S = "DOOR32.SYS";
        // The clock from SetUp gains a second with every reading, which would eat into the time
        // left; this one stands at the door's start.
        hold_clock();
        GET_BBS_DATA();
    }
    // The end must be the one the file uses: splitting a CR LF file at "\n" would leave a CR on
    // every line.
    std::vector<std::string> written(const std::string& end) {
        std::vector<std::string> lines;
        const std::string text = dir.read("door32.sys");
        for (std::size_t start = 0, stop; (stop = text.find(end, start)) != std::string::npos; start = stop + end.size())
            lines.push_back(text.substr(start, stop - start));
        return lines;
    }
};

TEST_F(Door32, ReadIntoTheCallersElementsAndWrittenBack) {
    for (const std::string end : {"\r\n", "\n"}) {
        test::reset_kit_state();
        std::vector<std::string> lines = door32("2", "5", "45", "1");
        lines.push_back("");
        lines.push_back("an extra line");
        read(joined(lines, end));
        EXPECT_EQ(VAR.DROP_KIND_S, "DOOR32.SYS");
        EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
        EXPECT_EQ(USR.CALLER_BAUD_S, "38400");
        EXPECT_EQ(USR.PORT_BAUD_S, "38400");
        EXPECT_EQ(USR.USER_RECORD, 17);
        EXPECT_EQ(USR.FULL_NAME_S, "John Smith");
        EXPECT_EQ(USR.FIRST_NAME_S, "John");
        EXPECT_EQ(USR.ALIAS_S, "Johnny");
        EXPECT_EQ(USR.SECURITY, 50);
        EXPECT_EQ(VAR.TIME_LIMIT, 45);
        EXPECT_EQ(USR.SECS_LEFT, 2700);
        EXPECT_EQ(VAR.GRAPHICS_S, "GR");
        EXPECT_EQ(USR.NODE_S, "3");

        // 1799 seconds are 29.98 minutes, written as 29 because the file gave its time in minutes.
        USR.SECS_LEFT = 1799;
        USR.SECURITY = 60;
        USR.ALIAS_S = "JJ";
        PUT_BBS_DATA();
        lines[6] = "JJ";
        lines[7] = "60";
        lines[8] = "29";
        EXPECT_EQ(written(end), lines) << testing::PrintToString(end);
        // A file with bare LF must not gain a CR, and one with CR LF must not end up with two in a
        // row.
        EXPECT_EQ(dir.read("door32.sys").find(end == "\n" ? "\r" : "\r\r"), std::string::npos);
    }
}

// A host that writes seconds gives more than a day's minutes for any real
// session; minutes are never that many.
TEST_F(Door32, TimeLeftInMinutesOrSeconds) {
    struct Case { const char* written; double secs_left; double limit; const char* back_after_a_minute; };
    // The border is 1440: that value is still minutes (86400 seconds), while 2700 is seconds and
    // gives a limit of 45. Time goes back in the unit it came in, so after a minute 1440 becomes
    // 1439 and 2700 becomes 2640. Zero stays 0 and does not go negative.
    for (const Case& c : {Case{"45", 2700, 45, "44"}, Case{"1440", 86400, 1440, "1439"}, Case{"2700", 2700, 45, "2640"},
                          Case{"7201", 7201, 120, "7141"}, Case{"0", 0, 0, "0"}}) {
        test::reset_kit_state();
        read(joined(door32("2", "5", c.written, "1"), "\r\n"));
        EXPECT_EQ(USR.SECS_LEFT, c.secs_left) << c.written;
        EXPECT_EQ(VAR.TIME_LIMIT, c.limit) << c.written;
        // Moving the clock to 10:01 makes the write take off sixty seconds.
        hold_clock(60);
        PUT_BBS_DATA();
        EXPECT_EQ(written("\r\n").at(8), c.back_after_a_minute) << c.written;
    }
}

TEST_F(Door32, EmulationZeroIsPlainAndAnyOtherIsAnsi) {
    struct Case { const char* emulation; const char* graphics; const char* back_in_plain; };
    // The original text is kept while the graphics mode still agrees with it: 3 goes back as 3,
    // not as 1, and an empty line stays empty. Switching to NG turns 1 or 3 into 0.
    for (const Case& c : {Case{"0", "NG", "0"}, Case{"1", "GR", "0"}, Case{"3", "GR", "0"}, Case{"", "NG", ""}}) {
        test::reset_kit_state();
        read(joined(door32("0", "0", "30", c.emulation), "\r\n"));
        EXPECT_EQ(VAR.GRAPHICS_S, c.graphics) << c.emulation;
        PUT_BBS_DATA();
        EXPECT_EQ(written("\r\n").at(9), c.emulation) << "written back as read";
        VAR.GRAPHICS_S = "NG";
        PUT_BBS_DATA();
        EXPECT_EQ(written("\r\n").at(9), c.back_in_plain) << c.emulation;
    }
}

// The line each comm type and handle stands for, as the line opened on it:
// a handle that names no descriptor leaves the line to GATKIT_COM1 when it
// is set (a host the door connects to), else to standard input and output.
TEST_F(Door32, CommTypeAndHandleNameTheLine) {
    int pair[2];
    // A socket pair gives two open descriptors with different numbers, so the number found on the
    // opened line tells whether the handle or GATKIT_COM1 supplied it.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string other = "fd:" + std::to_string(pair[0]);
    struct Case { std::string comm_type, handle, com1, com_name; int fd; };
    // An open handle wins even when GATKIT_COM1 is set; 0 and -1 give way to it. An fd of -1 marks
    // the local case, where no line is opened.
    for (const Case& c : {Case{"0", "0", "", "COM0:", -1}, Case{"2", std::to_string(pair[1]), "", "COM1:", pair[1]},
                          Case{"2", std::to_string(pair[1]), other, "COM1:", pair[1]},
                          Case{"2", "0", "", "COM1:", 0}, Case{"2", "-1", "", "COM1:", 0},
                          Case{"2", "-1", other, "COM1:", pair[0]}, Case{"2", "0", other, "COM1:", pair[0]}}) {
        SCOPED_TRACE(c.comm_type + " " + c.handle + " " + c.com1);
        test::reset_kit_state();
        if (!c.com1.empty()) ::setenv("GATKIT_COM1", c.com1.c_str(), 1);
        read(joined(door32(c.comm_type, c.handle, "30", "1"), "\r\n"));
        EXPECT_EQ(VAR.COM_NAME_S, c.com_name);
        if (c.fd >= 0) {
            EXPECT_EQ(gk::platform::open_line(VAR.COM_NAME_S)->fd(), c.fd);
        }
        ::unsetenv("GATKIT_COM1");
    }
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_F(Door32, ASerialLineIsThePortsOwnDevice) {
    ::setenv("GATKIT_COM1", "/nonexistent/tty", 1);
    // With comm type 1 the handle 1234 is not used as a descriptor. Reading succeeds and names the
    // port; the bad device path shows only when the line is opened.
    read(joined(door32("1", "1234", "30", "1"), "\r\n"));
    EXPECT_EQ(VAR.COM_NAME_S, "COM1:");
    try {
        gk::platform::open_line(VAR.COM_NAME_S);
        // Reached only if open_line does not throw. A try block is used so that the error's number
        // can be checked as well.
        ADD_FAILURE() << "opened something other than GATKIT_COM1";
    } catch (const gk::KitError& e) {
        EXPECT_EQ(e.number, 68);
    }
    ::unsetenv("GATKIT_COM1");
}

}  // namespace
