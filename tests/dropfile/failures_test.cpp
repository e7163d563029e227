// Drop files that cannot be read or written: each failure reaches the error
// trap with its number and the site of the failing step, or ends the door
// through CHECK.FILE when a file is missing.
#include "dropfile/drop_fixture.h"
#include "platform/screen.h"

namespace {

using gk::USR;
using gk::VAR;


// Tests give the door drop files it cannot use and check how it ends. A failing GET_BBS_DATA or
// PUT_BBS_DATA arrives as DoorEnded, from which failure_of takes the error number and site; the
// message is looked for in the text this function collects from the local screen. Several tests
// then compare the file on disk to show that a refusal wrote nothing. Kit state is global and is
// reset before a further case in the same test.
std::string local_screen_text() {
    std::string text;
    // Cells count from 1. Rows are joined without a break, so a message that runs on from the last
    // column into the next row is still found whole.
    for (int row = 1; row <= gk::platform::Screen::kRows; ++row)
        for (int col = 1; col <= gk::platform::Screen::kCols; ++col)
            text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
    return text;
}

class DropFailures : public test::DropFileTest {};

TEST_F(DropFailures, AnUnknownNameIsError101WhenReadAnd102WhenWritten) {
    // The file exists, so the failure comes from its name and not from its absence.
    dir.write("DORINFO3.DEF", "x\r\n");
    USR.DROP_FILE_S = "DORINFO3.DEF";
    EXPECT_EQ(test::failure_of(GET_BBS_DATA), (test::Failure{101, 60101}));
    EXPECT_EQ(VAR.DROP_KIND_S, "UNKNOWN");

    test::reset_kit_state();
    dir.write("DOOR.SYS", test::drop_file("DOOR.SYS", 52, {}));
    USR.DROP_FILE_S = "DOOR.SYS";
    // A good read comes first, so the write has a caller to work with. Changing the name
    // afterwards shows that the writer works out the kind of file again from DROP_FILE_S.
    GET_BBS_DATA();
    USR.DROP_FILE_S = "DORINFO3.DEF";
    EXPECT_EQ(test::failure_of(PUT_BBS_DATA), (test::Failure{102, 60109}));
    EXPECT_EQ(VAR.DROP_KIND_S, "UNKNOWN");
    EXPECT_EQ(dir.read("DORINFO3.DEF"), "x\r\n");
}

TEST_F(DropFailures, BadTextsFailWhereTheyAreConverted) {
    struct Case { const char* name; std::string text; test::Failure failure; };
    const Case cases[] = {
        {"DORINFO1.DEF", "BBS\r\nA\r\nB\r\nCOM1\r\n2400BAUD,N,8,1\r\n", {5, 60103}},  // no blank before the settings
        {"DOOR.SYS", test::drop_file("DOOR.SYS", 52, {{15, "99999"}}), {6, 60108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::reset_kit_state();
        dir.write(c.name, c.text);
        USR.DROP_FILE_S = c.name;
        EXPECT_EQ(test::failure_of(GET_BBS_DATA), c.failure);
    }
}

// A file that holds no caller (garbage, a line, nothing, or a caller's file
// without the name or the time left) is refused where its format is read, and
// is never written back.
TEST_F(DropFailures, AFileWithoutACallerIsRefusedAndLeftAsItWas) {
    struct Case { const char* label; const char* name; std::string text; test::Failure failure; };
    const std::string garbage = "\x89PNG\r\n\x1a\nIHDR\x00\x00\r\n";
    const Case cases[] = {
        {"garbage", "DOOR.SYS", garbage, {62, 60102}},
        {"one line", "DOOR.SYS", "COM1:\n", {62, 60102}},
        {"empty", "DOOR.SYS", "", {62, 60102}},
        {"no name", "DOOR.SYS", test::drop_file("DOOR.SYS", 52, {{10, ""}}), {13, 60102}},
        {"no time", "DOOR.SYS", test::drop_file("DOOR.SYS", 52, {{18, "x"}, {19, ""}}), {13, 60102}},
        {"seconds alone", "DOOR.SYS", test::drop_file("DOOR.SYS", 52, {{18, "1800"}, {19, ""}}), {}},
        {"no name", "DORINFO1.DEF", test::drop_file("DORINFO1.DEF", 13, {{5, "2400 BAUD,N,8,1"}, {7, ""}}), {13, 60103}},
        {"no time", "DORINFO2.DEF", test::drop_file("DORINFO2.DEF", 13, {{5, "2400 BAUD,N,8,1"}, {12, ""}}), {13, 60103}},
        {"short", "CALLINFO.BBS", test::drop_file("CALLINFO.BBS", 4, {}), {62, 60104}},
        {"no time", "CALLINFO.BBS", test::drop_file("CALLINFO.BBS", 35, {{5, "none"}}), {13, 60104}},
        {"no name", "SFDOORS.DAT", test::drop_file("SFDOORS.DAT", 32, {{2, ""}}), {13, 60105}},
        {"no time", "CHAIN.TXT", test::drop_file("CHAIN.TXT", 31, {{16, ""}}), {13, 60106}},
        {"no name", "DOOR32.SYS", test::drop_file("DOOR32.SYS", 11, {{6, ""}}), {13, 60115}},
        {"garbage", "DOOR32.SYS", garbage, {62, 60115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.label);
        test::reset_kit_state();
        dir.write(c.name, c.text);
        USR.DROP_FILE_S = c.name;
        // A failure number of 0 marks the case that must be read without an error; a DoorEnded
        // thrown here would fail the test.
        if (c.failure.number == 0) {
            GET_BBS_DATA();
            continue;
        }
        EXPECT_EQ(test::failure_of(GET_BBS_DATA), c.failure);
        EXPECT_NE(local_screen_text().find("GK3: Error in " + std::string(c.name) + " file."), std::string::npos);
        // After a refused read the writer must return quietly and leave the file alone.
        PUT_BBS_DATA();
        // Comparing inside EXPECT_TRUE keeps the raw file text out of the failure message.
        EXPECT_TRUE(dir.read(c.name) == c.text) << "written back";
    }

    test::reset_kit_state();
    // The record has the same 128 bytes as the one with a caller further down, so its blank
    // contents are what is refused, not its length.
    dir.write("PCBOARD.SYS", std::string(128, ' '));
    USR.DROP_FILE_S = "PCBOARD.SYS";
    EXPECT_EQ(test::failure_of(GET_BBS_DATA), (test::Failure{13, 60107})) << "a record of no caller";
}

// A drop file of its lines and then a megabyte of empty lines is no drop
// file: refused at once, and left as it was. One of exactly a megabyte is read.
TEST_F(DropFailures, AHugeFileIsRefused) {
    const std::string lines = test::drop_file("DOOR.SYS", 19, {});
    const std::size_t megabyte = 1 << 20;
    // The padding brings the file to one byte over the limit: the lines take 48 bytes, so 1048577
    // - 48 = 1048529 line feeds follow.
    const std::string huge = lines + std::string(megabyte + 1 - lines.size(), '\n');
    dir.write("DOOR.SYS", huge);
    USR.DROP_FILE_S = "DOOR.SYS";
    // The site differs from the 60102 of the DOOR.SYS format, since the size stops the file before
    // its lines are interpreted.
    EXPECT_EQ(test::failure_of(GET_BBS_DATA), (test::Failure{15, 60043}));
    EXPECT_NE(local_screen_text().find("String too long"), std::string::npos);
    EXPECT_TRUE(dir.read("DOOR.SYS") == huge);

    test::reset_kit_state();
    // The byte removed is the CR of the empty first line. Its LF remains, so the line numbers do
    // not shift and the caller is still found.
    dir.write("DOOR.SYS", huge.substr(1));
    USR.DROP_FILE_S = "DOOR.SYS";
    GET_BBS_DATA();
    // Every padding LF counts as an empty line: 19 + 1048529 = 1048548.
    EXPECT_EQ(VAR.DROP_LINES.size(), 19 + megabyte + 1 - lines.size());
}

TEST_F(DropFailures, AMissingFileEndsTheDoorWithItsName) {
    USR.DROP_FILE_S = "NODE7\\DOOR.SYS";
    EXPECT_THROW(GET_BBS_DATA(), test::DoorEnded);
    EXPECT_NE(local_screen_text().find("File: NODE7\\DOOR.SYS, is NOT found on the disk!"), std::string::npos);

    test::reset_kit_state();
    // PCBOARD.SYS is present and holds a caller's name at offset 84 of its 128 bytes, so the file
    // reported missing is PCBOARD.DAT, looked for in the same directory.
    dir.write("PCB/PCBOARD.SYS", std::string(84, ' ') + "JOHN SMITH" + std::string(34, ' '));
    USR.DROP_FILE_S = "PCB\\PCBOARD.SYS";
    EXPECT_THROW(GET_BBS_DATA(), test::DoorEnded);
    EXPECT_NE(local_screen_text().find("File: PCB\\PCBOARD.DAT, is NOT found on the disk!"), std::string::npos);
}

TEST_F(DropFailures, TheWriterWantsTheFileStillThere) {
    dir.write("CHAIN.TXT", test::drop_file("CHAIN.TXT", 31, {}));
    USR.DROP_FILE_S = "CHAIN.TXT";
    GET_BBS_DATA();
    // The file vanishes between read and write. The writer must end the door and not create a new
    // file from the lines it holds.
    std::filesystem::remove(dir.path() / "CHAIN.TXT");
    EXPECT_THROW(PUT_BBS_DATA(), test::DoorEnded);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "CHAIN.TXT"));
}

}  // namespace
