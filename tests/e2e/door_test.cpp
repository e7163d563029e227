// The example door run as a BBS runs it: a pty as the caller's line, a
// DOOR.SYS, the configuration files and the kit in a temporary directory.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "door_sys.h"
#include "support/child_process.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test::door_sys;

const std::string kCyan = "\x1b[0;1;36m";

std::string echoed(const std::string& keys) {
    std::string bytes;
    for (char key : keys) bytes += kCyan + key;
    return bytes;
}

// What a terminal shows of the bytes, ignoring blanks: the SysOp's terminal
// gets only the cells that changed, so blanks may come as cursor moves.
std::string shown_without_blanks(const std::string& bytes) {
    std::string text;
    for (char c : test::without_sequences(bytes))
        if (c != ' ') text += c;
    return text;
}

bool shows(const test::Pty& console, std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return shown_without_blanks(console.received()).find(text) != std::string::npos;
}

// Reads the SysOp's terminal until it shows the text.
bool wait_to_show(test::Pty& console, const std::string& text, double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!shows(console, text)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        console.drain(0.05);
    }
    return true;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class Door : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("EXAMPLE.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
    }

    std::map<std::string, std::string> environment(const std::string& console = "none") const {
        return {{"LIB", (dir.path() / "LIB").string()},
                {"NODE", "1"},
                {"PATH", "/usr/bin:/bin"},
                {"GATKIT_COM1", caller.slave_path()},
                {"GATKIT_CONSOLE", console}};
    }

    std::unique_ptr<test::ChildProcess> start(const std::vector<std::string>& args, const std::string& console = "none") {
        return std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, args, environment(console), dir.path());
    }

    // Starts the door from DOOR.SYS and takes it past the title screen to
    // its word prompt.
    std::unique_ptr<test::ChildProcess> start_at_prompt() {
        dir.write("DOOR.SYS", door_sys());
        auto door = start({"EXAMPLE.CFG"});
        EXPECT_TRUE(caller.wait_for("to continue...")) << door->output() << caller.received();
        caller.send("x");
        EXPECT_TRUE(caller.wait_for("Type a word")) << door->output() << caller.received();
        caller.take();
        return door;
    }

    std::string error_log() const {
        for (const auto& entry : fs::directory_iterator(dir.path() / "LIB")) {
            std::string name = entry.path().filename().string();
            if (name != "GATKIT37.CFG" && name != "libgatkit37.so" && entry.is_regular_file())
                return dir.read("LIB/" + name);
        }
        return "";
    }

    test::TempDir dir;
    test::Pty caller;
};

TEST_F(Door, StartsFromDoorSysAndEchoesTheCallersLineInBrightCyan) {
    auto door = start_at_prompt();
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    EXPECT_TRUE(fs::exists(dir.path() / "EXAMPLE.NET"));
    caller.send("hello\r");
    ASSERT_TRUE(caller.wait_for("You typed: HELLO")) << caller.received();
    EXPECT_NE(caller.received().find(echoed("hello\r")), std::string::npos) << caller.received();
    caller.send("q\r");
    EXPECT_TRUE(caller.wait_for("Returning to ")) << caller.received();
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_EQ(lines_of(dir.read("DOOR.SYS")).size(), 52u);
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

TEST_F(Door, BackspaceTakesTheLastKeyBack) {
    auto door = start_at_prompt();
    caller.send("helx\x7fp\r");
    ASSERT_TRUE(caller.wait_for("You typed: HELP")) << caller.received();
    EXPECT_NE(caller.received().find(echoed("helx") + "\b \b" + echoed("p")), std::string::npos)
        << caller.received();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0);
}

// The caller's end closing, or the BBS asking the door to end: either way the
// door goes through the carrier-loss path at once.
struct LossCase {
    const char* name;
    void (*lose)(test::Pty& caller, test::ChildProcess& door);
};

class LostCaller : public Door, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostCaller, EndsTheDoorWithinASecondWithTheDropFileWrittenBack) {
    auto door = start_at_prompt();
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    auto lost = std::chrono::steady_clock::now();
    GetParam().lose(caller, *door);
    door->wait(1.0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    EXPECT_FALSE(door->running()) << "still running after " << seconds << " s";
    EXPECT_LT(seconds, 1.0);
    door->wait(5);
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_EQ(lines_of(dir.read("DOOR.SYS")).size(), 52u);
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

INSTANTIATE_TEST_SUITE_P(Door, LostCaller,
                         ::testing::Values(LossCase{"CallersEndClosed", [](test::Pty& caller, test::ChildProcess&) {
                                               caller.hang_up();
                                           }},
                                           LossCase{"Terminated", [](test::Pty&, test::ChildProcess& door) {
                                               ::kill(door.pid(), SIGTERM);
                                           }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Door, TimeLimitEndsTheDoor) {
    dir.write("DOOR.SYS", door_sys({{18, "30"}, {19, "0"}}));
    auto door = start({"EXAMPLE.CFG"});
    EXPECT_TRUE(caller.wait_for("Time Limit Exceeded.", 10)) << door->output() << caller.received();
    EXPECT_NE(door->wait(10), -1) << door->output();
    EXPECT_TRUE(caller.received().find("Returning to ") != std::string::npos) << caller.received();
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

TEST_F(Door, SecondNodeIsRefusedBySingleUseDoor) {
    const std::string held = "12-22-2026\r\n09:58\r\n2\r\n";
    dir.write("EXAMPLE.NET", held);
    dir.write("DOOR.SYS", door_sys());
    auto door = start({"EXAMPLE.CFG"});
    EXPECT_TRUE(caller.wait_for("Node #2 is currently using this door . . .")) << caller.received();
    EXPECT_TRUE(caller.wait_for("Please try again later . . ."));
    EXPECT_NE(door->wait(15), -1);
    EXPECT_EQ(dir.read("EXAMPLE.NET"), held);
}

TEST_F(Door, StartsInLocalModeWithoutADropFile) {
    test::Pty console;
    auto door = start({"/LOCAL"}, console.slave_path());
    EXPECT_TRUE(wait_to_show(console, "Press <any key> to continue...")) << door->output();
    EXPECT_TRUE(shows(console, "A door for Local Board"));
    console.send("x");
    EXPECT_TRUE(wait_to_show(console, "Type a word (Q to quit):")) << door->output();
    console.send("abc\r");
    EXPECT_TRUE(wait_to_show(console, "You typed: ABC")) << door->output();
    console.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_EQ(caller.take(), "");
    EXPECT_FALSE(fs::exists(dir.path() / "DOOR.SYS"));
}

TEST_F(Door, FailureAtAKitSiteIsReportedAndLogged) {
    test::Pty console;
    dir.write("DOOR.SYS", door_sys({{1, "COM7:"}}));
    auto door = start({"EXAMPLE.CFG"}, console.slave_path());
    EXPECT_TRUE(wait_to_show(console, "Invalid COM port value in DOOR.SYS.")) << door->output();
    EXPECT_TRUE(wait_to_show(console, "GK14: Unknown error.")) << test::without_sequences(console.received());
    EXPECT_NE(door->wait(10), -1);
    for (const char* line : {"Please notify SysOp: Program failure in Example Door.", "Error 255 in line 60042.",
                             "Possible cause(s) ....", "GK1: Error in INITIALIZE subroutine."})
        EXPECT_TRUE(shows(console, line)) << line << "\n" << test::without_sequences(console.received());
    std::vector<std::string> log = lines_of(error_log());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(std::regex_match(log[0], std::regex("Example Door GATKIT37 Error 255 at Line 60042 on Node #1 on "
                                                    "[0-9]{2}-[0-9]{2}-[0-9]{4} at [0-9]{2}:[0-9]{2}\\.")))
        << log[0];
    EXPECT_EQ(caller.take().find("Please notify"), std::string::npos);
}

}  // namespace
