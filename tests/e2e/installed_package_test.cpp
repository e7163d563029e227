// ZILCHO installed from the Debian packages gatkit37 and zilcho, unpacked
// into a tree of its own by tests/install/debian_packages.sh (which names it
// in INSTALLED_ROOT), started as a BBS starts it: DOOR.SYS, the caller on a
// pty, no SysOp's terminal, and LIB naming only the kit's configuration, so
// that the program finds the packaged kit itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/run_program.h"
#include "zilcho_caller.h"

namespace {

namespace fs = std::filesystem;

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &parts);
    return text;
}

class InstalledZilcho : public test::Zilcho {
protected:
    void SetUp() override {
        const char* root = std::getenv("INSTALLED_ROOT");
        if (!root) GTEST_SKIP() << "run by the Debian package test, on the tree it unpacks";
        Zilcho::SetUp();
        program = std::string(root) + "/usr/games/zilcho";
        fs::remove(dir.path() / "LIB" / "libgatkit37.so");
        // The table made by the packaged setup tool, holding the caller's
        // entry of three rounds played today.
        fs::remove(dir.path() / "ZILCHO.LDR");
        test::ProgramResult made = test::run_program(std::string(root) + "/usr/bin/gatkit-score",
                                                     {"create", (dir.path() / "ZILCHO.LDR").string()}, {});
        ASSERT_EQ(made.exit_status, 0) << made.err;
        std::string table = dir.read("ZILCHO.LDR");
        std::size_t header_end = table.find("\r\n");
        table.replace(0, header_end, " 10, 10, 1, 0, 1, 0, 0, 0, 0," + today() + "," + today() + "," + today());
        std::size_t entries = table.find("-\r\n") + 3;
        table.insert(entries, "833,John Doe,4,,," + today() + "\r\n");
        dir.write("ZILCHO.LDR", table);
    }
};

TEST_F(InstalledZilcho, GoesFromItsTitleToTheLimitScreenAndBack) {
    // The console socket in the test's own directory, away from doors of other tests on node 1.
    start("GR", {{"GATKIT_CONSOLE_DIR", (dir.path() / "run").string()}});
    past_title();
    expect_at(10, 10, "You still have " + test::number_text(0) + " round(s) to play today.");
    past_welcome();
    choose("3");
    expect_at(6, 5, "    Sorry but you can only play 3 Rounds a day.  Try again tomorrow.      ");
    expect_at(10, 21, "Press <ENTER> to continue <E> to end...");
    caller->type("\r");
    choose("4");
    EXPECT_EQ(door->wait(15), 0) << shown();
    EXPECT_EQ(door->output(), "") << "nothing on standard output or error";
}

}  // namespace
