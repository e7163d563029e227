// The line table: every line the BBS wrote goes back, however many there are.
#include <algorithm>

#include "dropfile/drop_fixture.h"

namespace {

using gk::USR;
using gk::VAR;

std::string numbered_lines(int count, const std::string& end) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += (n == 18 ? std::string() : "line " + std::to_string(n) + "  ") + end;
    return text;
}

class LineTable : public test::DropFileTest {};

TEST_F(LineTable, AShortDoorSysStaysShort) {
    dir.write("door.sys", numbered_lines(30, "\n"));
    USR.DROP_FILE_S = "DOOR.SYS";
    GET_BBS_DATA();
    EXPECT_EQ(VAR.DROP_LINE_COUNT, 30);
    EXPECT_EQ(USR.UP_KBYTES, 0);  // line 48 is not there
    EXPECT_EQ(USR.ERROR_CORRECTED, 0);
    EXPECT_EQ(USR.SECS_LEFT, 0);  // line 19, the minutes, holds no number

    USR.SECS_LEFT = 600;
    PUT_BBS_DATA();
    std::string expected;
    for (int n = 1; n <= 30; ++n) {
        std::string text = "line " + std::to_string(n);  // flags that were neither Y nor N stay too
        if (n == 15 || n == 16 || n == 21 || n == 26 || n == 28 || n == 29 || n == 30) text = "0";
        if (n == 18) text = "600";
        if (n == 19) text = "10";
        expected += text + "\r\n";
    }
    EXPECT_EQ(dir.read("door.sys"), expected);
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
