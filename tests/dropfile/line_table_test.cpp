// The line table: every line the BBS wrote goes back, however many there are.
#include <algorithm>

#include "dropfile/drop_fixture.h"

namespace {

using gk::USR;
using gk::VAR;

std::string numbered_lines(int count, const std::string& end) {
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += (n == 18 ? std::string() : n == 19 ? std::string("30") : "line " + std::to_string(n) + "  ") + end;
    return text;
}

class LineTable : public test::DropFileTest {};

TEST_F(LineTable, AShortDoorSysStaysShort) {
    dir.write("door.sys", numbered_lines(30, "\n"));
    USR.DROP_FILE_S = "DOOR.SYS";
    hold_clock();
    GET_BBS_DATA();
    EXPECT_EQ(VAR.DROP_LINE_COUNT, 30);
    EXPECT_EQ(USR.UP_KBYTES, 0);  // line 48 is not there
    EXPECT_EQ(USR.ERROR_CORRECTED, 0);
    EXPECT_EQ(USR.SECS_LEFT, 1800);  // line 18 is empty: the minutes of line 19

    USR.SECS_LEFT = 600;
    PUT_BBS_DATA();
    std::string expected;
    for (int n = 1; n <= 30; ++n) {
        std::string text = "line " + std::to_string(n);  // flags that were neither Y nor N stay too
        if (n == 15 || n == 16 || n == 21 || n == 26 || n == 28 || n == 29 || n == 30) text = "0";
        if (n == 18) text = "600";
        if (n == 19) text = "10";
        expected += text + "\n";
    }
    EXPECT_EQ(dir.read("door.sys"), expected);
}

// A host that reads the file back line by line must not find a CR it never
// wrote at the end of each field; a file of CR alone is read line by line too.
TEST_F(LineTable, GoesBackWithTheLineEndItWasReadWith) {
    struct Case { const char* label; std::string bytes; std::string end; };
    std::string mixed = numbered_lines(52, "\n");
    mixed.replace(0, mixed.find("line 4"), "COM1:\r\n38400\n8\r\n");
    for (const Case& c : {Case{"LF", numbered_lines(52, "\n"), "\n"}, Case{"CR LF", numbered_lines(52, "\r\n"), "\r\n"},
                          Case{"CR", numbered_lines(52, "\r"), "\r"}, Case{"mixed", mixed, "\r\n"}}) {
        test::reset_kit_state();
        dir.write("DOOR.SYS", c.bytes);
        USR.DROP_FILE_S = "DOOR.SYS";
        GET_BBS_DATA();
        EXPECT_EQ(VAR.DROP_LINE_COUNT, 52) << c.label;
        EXPECT_EQ(USR.CITY_S, "line 11") << c.label;
        PUT_BBS_DATA();
        const std::string written = dir.read("DOOR.SYS");
        EXPECT_EQ(std::count(written.begin(), written.end(), c.end.back()), 52) << c.label;
        EXPECT_TRUE(written.ends_with("0" + c.end)) << c.label << ": " << testing::PrintToString(written);
        if (c.end != "\r\n") {
            EXPECT_EQ(written.find("\r\n"), std::string::npos) << c.label;
        }
    }
}

TEST_F(LineTable, ALongDoorSysKeepsEveryLine) {
    dir.write("DOOR.SYS", numbered_lines(70, "\r\n"));
    USR.DROP_FILE_S = "DOOR.SYS";
    GET_BBS_DATA();
    EXPECT_EQ(VAR.DROP_LINE_COUNT, 70);
    PUT_BBS_DATA();
    const std::string written = dir.read("DOOR.SYS");
    std::string tail;
    for (int n = 53; n <= 70; ++n) tail += "line " + std::to_string(n) + "\r\n";
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 70);
    EXPECT_TRUE(written.ends_with("\r\n0\r\n" + tail)) << written;  // line 52 is a count
}

}  // namespace
