// The example door written in C and in Python, run as a BBS runs a door: a
// pty left in its normal mode as the caller's line, a DOOR.SYS, the kit in the
// directory LIB names, no SysOp's terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/example_door.h"

namespace {

namespace fs = std::filesystem;

struct Language {
    const char* name;
    std::vector<std::string> command;  // the program and the arguments ahead of the configuration file
};

// Its tests run once for each Language with the same expectations; only the command that starts
// the door differs.
class OtherLanguageDoor : public test::ExampleDoor, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        ExampleDoor::SetUp();
        more_environment["PYTHONPATH"] = PYTHON_MODULE_DIR;
        if (*SANITIZER_PRELOAD) more_environment["LD_PRELOAD"] = SANITIZER_PRELOAD;
        dir.write("DOOR.SYS", test::door_sys());
    }

    // command[0] is the program and the rest go ahead of EXAMPLE.CFG: for Python the arguments are
    // the script and EXAMPLE.CFG, for C EXAMPLE.CFG alone.
    std::unique_ptr<test::ChildProcess> start_door() {
        std::vector<std::string> args(GetParam().command.begin() + 1, GetParam().command.end());
        args.push_back("EXAMPLE.CFG");
        return std::make_unique<test::ChildProcess>(GetParam().command[0], args, environment(), dir.path());
    }

    // Counts line feeds, so a last line without one would not be counted.
    std::size_t drop_file_lines() const {
        std::string text = dir.read("DOOR.SYS");
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_P(OtherLanguageDoor, ShowsItsTitleEchoesALineAndWritesTheDropFileBack) {
    // Taken before the door starts, so a later time at the end shows that the file was written
    // again, even with the same contents.
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    auto door = start_door();
    ASSERT_TRUE(caller.wait_for("Example Door v1.0")) << door->output() << caller.received();
    EXPECT_TRUE(caller.wait_for(std::string(30, '\xCD'))) << "the rule's CP437 bytes (\"═\")";
    EXPECT_TRUE(caller.wait_for("A door for The Test Board")) << caller.received();
    door = past_title(std::move(door));
    EXPECT_NE(caller.received().find("Hello, John!"), std::string::npos) << caller.received();
    // Drops the title and greeting, so that the coloured h looked for below cannot come from text
    // shown before the typed line.
    caller.take();
    caller.send("hello\r");
    ASSERT_TRUE(caller.wait_for("You typed: HELLO")) << door->output() << caller.received();
    EXPECT_NE(caller.received().find("\x1b[0;1;36mh"), std::string::npos) << "keys echoed in bright cyan";
    caller.send("q\r");
    EXPECT_TRUE(caller.wait_for("Returning to ")) << caller.received();
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_EQ(drop_file_lines(), 52u);
    EXPECT_EQ(door->output(), "") << "nothing on standard output or error";
}

TEST_P(OtherLanguageDoor, EndsWithinASecondOfAHangUpWithTheDropFileWrittenBack) {
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    auto door = past_title(start_door());
    auto lost = std::chrono::steady_clock::now();
    caller.hang_up();
    // Gives the door at most a second. The time is measured afterwards for the failure message,
    // and running() decides the check.
    door->wait(1.0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    EXPECT_FALSE(door->running()) << "still running after " << seconds << " s";
    // A door that missed the second gets five more to finish, so the drop file checks below report
    // on the file and not on the delay.
    door->wait(5);
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_EQ(drop_file_lines(), 52u);
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

INSTANTIATE_TEST_SUITE_P(Door, OtherLanguageDoor,
                         ::testing::Values(Language{"C", {C_EXAMPLE_DOOR}},
                                           Language{"Python", {PYTHON, PYTHON_EXAMPLE_DOOR}}),
                         [](const auto& info) { return info.param.name; });

using CDoor = test::ExampleDoor;

// CDoor is only another name for the plain fixture, which gives this test its own suite name.
TEST_F(CDoor, FindsTheKitThroughTheSystemsLoaderLast) {
    // LIB names the kit's configuration only.
    fs::remove(dir.path() / "LIB" / "libgatkit37.so");
    // Written here because OtherLanguageDoor::SetUp, which does it for the tests above, does not
    // run for this fixture.
    dir.write("DOOR.SYS", test::door_sys());
    auto env = environment();
    // With the link gone from LIB, the dynamic loader's search through LD_LIBRARY_PATH is what
    // leads to the kit.
    env["LD_LIBRARY_PATH"] = KIT_DIRECTORY;
    test::ChildProcess door(C_EXAMPLE_DOOR, {"EXAMPLE.CFG"}, env, dir.path());
    EXPECT_TRUE(caller.wait_for("Example Door v1.0")) << door.output() << caller.received();
}

// The C door's binder refuses as the C++ one does: one line on standard
// error, exit status 3, nothing sent to the caller.
struct Refusal {
    const char* name;
    const char* lib;
    // Needs to be only a part of the line: two of the cases leave out the directory ahead of
    // /libgatkit37.so.
    const char* message;
};

class CDoorRefused : public test::ExampleDoor, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CDoorRefused, StopsBeforeItsFirstScreen) {
    auto env = environment();
    env["LIB"] = GetParam().lib;
    test::ChildProcess door(C_EXAMPLE_DOOR, {"EXAMPLE.CFG"}, env, dir.path());
    EXPECT_EQ(door.wait(5), 3);
    const std::string output = door.output();
    EXPECT_EQ(output.rfind("hellodoor: ", 0), 0u) << output;
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    // The first line feed must be the last character. Empty output would pass this line, as npos
    // equals 0 - 1 in size_t, but it fails the prefix check above.
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    // An escape byte would mean that a screen had begun. The door has ended by now, so a short
    // wait is enough.
    EXPECT_FALSE(caller.wait_for("\x1b", 0.2)) << caller.received();
}

INSTANTIATE_TEST_SUITE_P(
    Door, CDoorRefused,
    ::testing::Values(Refusal{"Missing", "/nonexistent",
                              "cannot find libgatkit37.so in the directory named by LIB or on PATH or among the system's "
                              "libraries"},
                      Refusal{"OtherBuild", OTHER_BUILD_DIRECTORY,
                              "/libgatkit37.so is another build of the kit (library "},
                      Refusal{"Incomplete", INCOMPLETE_DIRECTORY,
                              "/libgatkit37.so has no GKC_ELEMENT: it is not a complete GATKIT37 library"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
