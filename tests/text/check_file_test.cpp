/*
 * Runs CHECK_FILE on a file that exists and on one that does not. The hook for the program's end
 * throws Ended in place of stopping the process, so the test can catch it and then look at the
 * flag, the bells and the local screen. The hook is taken out again after each test.
 */
#include <gtest/gtest.h>

#include "base/state.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace {

struct Ended {
    int status;
};

std::string screen_row(int row) {
    std::string text;
    for (int col = 1; col <= gk::platform::Screen::kCols; ++col)
        text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class CheckFile : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        gk::platform::set_end_program_hook([](int status) { throw Ended{status}; });
    }
    void TearDown() override { gk::platform::set_end_program_hook({}); }
    test::TempDir dir;
};

TEST_F(CheckFile, AFileThatIsThereIsFound) {
    // The file is written in small letters with a slash and still found under the DOS name in
    // capitals with a backslash.
    dir.write("bbs/pcboard.dat", "x");
    std::string name = "BBS\\PCBOARD.DAT";
    int16_t found = 0;
    CHECK_FILE(name, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(name, "BBS\\PCBOARD.DAT");
}

TEST_F(CheckFile, AMissingFileEndsTheDoorWithALocalMessage) {
    std::string name = "BBS\\USERS";
    int16_t found = 1;
    const int bells = gk::platform::local_screen().bells();
    try {
        CHECK_FILE(name, found);
        ADD_FAILURE() << "the door went on";
    } catch (const Ended& end) {
        EXPECT_NE(end.status, 0) << "a door that could not start ended as a success";
    }
    EXPECT_EQ(found, 0);
    EXPECT_EQ(gk::platform::local_screen().bells(), bells + 3);
    EXPECT_EQ(screen_row(gk::platform::local_screen().cursor_row() - 1), "File: BBS\\USERS, is NOT found on the disk!");
}

}  // namespace
