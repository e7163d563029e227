// The example door run as a BBS runs it, for end-to-end tests: a pty as the
// caller's line, a DOOR.SYS, the configuration files and the kit in a
// temporary directory. Used by the e2e tests, which define EXAMPLE_DOOR and
// KIT_DIRECTORY.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace test {

// A DOOR.SYS of a caller on COM1 at 38400 bps with ANSI colour; `changes`
// replaces lines by number.
inline std::string door_sys(const std::map<int, std::string>& changes = {}) {
    std::vector<std::string> lines = {
        "COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "SPRINGFIELD", "555-1234",
        "555-5678", "SECRET", "100", "12", "12-01-26", "1800", "30", "GR", "24", "N", "1,2", "1",
        "12-31-99", "5", "Z", "0", "0", "0", "1000", "01-01-70", "C:\\BBS", "C:\\BBS\\GEN", "Sam Sysop", "",
        "", "Y", "N", "N", "7", "0", "12-01-26", "10:00", "09:00", "999", "0", "0", "0", "A comment", "0",
        "0"};
    for (const auto& [number, text] : changes) lines[static_cast<std::size_t>(number - 1)] = text;
    std::string all;
    for (const auto& line : lines) all += line + "\r\n";
    return all;
}

class ExampleDoor : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("EXAMPLE.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        std::filesystem::create_symlink(std::filesystem::path(KIT_DIRECTORY) / "libgatkit37.so",
                                        dir.path() / "LIB" / "libgatkit37.so");
    }

    std::map<std::string, std::string> environment(const std::string& console = "none") const {
        std::map<std::string, std::string> entries = {{"LIB", (dir.path() / "LIB").string()},
                                                      {"NODE", "1"},
                                                      {"PATH", "/usr/bin:/bin"},
                                                      {"GATKIT_COM1", caller.slave_path()},
                                                      {"GATKIT_CONSOLE", console},
                                                      {"GATKIT_CONSOLE_DIR", console_dir()}};
        entries.insert(more_environment.begin(), more_environment.end());
        return entries;
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& args, const std::string& console = "none") {
        return std::make_unique<ChildProcess>(EXAMPLE_DOOR, args, environment(console), dir.path());
    }

    // Starts the door from DOOR.SYS (with `changes`) and takes it past the
    // title screen to its word prompt.
    std::unique_ptr<ChildProcess> start_at_prompt(const std::string& console = "none",
                                                  const std::map<int, std::string>& changes = {}) {
        dir.write("DOOR.SYS", door_sys(changes));
        return past_title(start({"EXAMPLE.CFG"}, console));
    }

    // Takes a started door past its title screen to its word prompt.
    std::unique_ptr<ChildProcess> past_title(std::unique_ptr<ChildProcess> door) {
        EXPECT_TRUE(caller.wait_for("to continue...")) << door->output() << caller.received();
        caller.send("x");
        EXPECT_TRUE(caller.wait_for("Type a word")) << door->output() << caller.received();
        return door;
    }

    // Where the door offers its console socket: the test's own, so that doors
    // of tests running side by side on the same node do not meet.
    std::string console_dir() const { return (dir.path() / "run").string(); }

    TempDir dir;
    Pty caller;
    std::map<std::string, std::string> more_environment;  // for the door, besides the usual
};

}  // namespace test
