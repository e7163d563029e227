// A door showing a help file and giving the caller an alias, run as a BBS
// runs it: a pty as the caller's line, a DOOR.SYS, the configuration files
// and the kit in a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/example_door.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "Press <any key> to continue...";
const std::string kQuestion = "John, do you wish to use an alias (Y/n) ";

// HELP.TXT is left out of the setup because its presence is what the tests vary. The door from
// start() works in dir and talks to caller; a test keeps it in a local variable, so it is
// destroyed before either of them.
class HelpAliasDoor : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("HELPDOOR.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nY\r\nN\r\n");
        dir.write("DOOR.SYS", test::door_sys());
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
    }

    std::unique_ptr<test::ChildProcess> start() {
        std::map<std::string, std::string> environment = {{"LIB", (dir.path() / "LIB").string()},
                                                          {"NODE", "1"},
                                                          {"PATH", "/usr/bin:/bin"},
                                                          {"GATKIT_COM1", caller.slave_path()},
                                                          {"GATKIT_CONSOLE", "none"}};
        return std::make_unique<test::ChildProcess>(HELP_ALIAS_DOOR, std::vector<std::string>{"HELPDOOR.CFG"},
                                                    environment, dir.path());
    }

    // What the caller's screen shows of everything received since the last
    // take, colour and cursor codes taken out.
    std::string shown() const { return test::without_sequences(caller.received()); }

    // Looks first and drains after, so text already received is found without waiting. The default
    // of 5 seconds allows 100 drains of 0.05 s. Nothing is consumed: the text stays findable until
    // caller.take().
    bool shows(const std::string& text, double seconds = 5) {
        for (int tries = 0; tries < seconds * 20; ++tries) {
            if (shown().find(text) != std::string::npos) return true;
            caller.drain(0.05);
        }
        return false;
    }

    // Answers a question once it is on the screen.
    void answer(const std::string& question, const std::string& keys) {
        ASSERT_TRUE(shows(question)) << question << " not in:\n" << shown();
        // Dropping the old text before the keys go out matters for a repeated question: after the
        // refused alias, the FIRST name question must arrive again before "joe" is typed.
        caller.take();
        caller.send(keys);
    }

    test::TempDir dir;
    test::Pty caller;
};

// Both ends are included, so 43 to 45 gives three lines. The CR LF ends let the result serve both
// as the help file and as the run of text expected on the screen.
std::string numbered_lines(int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n) text += "Line " + std::to_string(n) + "\r\n";
    return text;
}

TEST_F(HelpAliasDoor, AFileOfFortyFiveLinesIsThreePages) {
    dir.write("HELP.TXT", numbered_lines(1, 45));
    auto door = start();
    for (int first : {1, 22}) {
        ASSERT_TRUE(shows(kPrompt)) << shown() << door->output();
        EXPECT_NE(shown().find(numbered_lines(first, first + 20)), std::string::npos) << shown();
        EXPECT_EQ(shown().find("Line " + std::to_string(first + 21) + "\r\n"), std::string::npos) << shown();
        caller.take();
        caller.send("x");
    }
    ASSERT_TRUE(shows(kQuestion)) << shown();
    EXPECT_NE(shown().find(numbered_lines(43, 45)), std::string::npos) << shown();
    // The alias question comes after the help text, so a prompt for the last page would already
    // have been received by now.
    EXPECT_EQ(shown().find(kPrompt), std::string::npos) << "a prompt after the last page";
    caller.take();
    caller.send("n\r");
    EXPECT_TRUE(shows("Playing as []")) << shown();
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

TEST_F(HelpAliasDoor, AMissingFileIsReportedAndTheDoorGoesOn) {
    auto door = start();
    ASSERT_TRUE(shows(kPrompt)) << shown();
    // Searched in the raw bytes, since shown() would remove the bright red colour sequence that is
    // part of the check.
    EXPECT_NE(caller.received().find("\x1b[0;1;31;40m\aFile: HELP.TXT, is NOT found on the disk!"), std::string::npos)
        << caller.received();
    answer(kPrompt, "x");
    answer(kQuestion, "n\r");
    EXPECT_TRUE(shows("Playing as []")) << shown();
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

TEST_F(HelpAliasDoor, TheAliasChosenIsKeptForTheNextVisit) {
    dir.write("HELP.TXT", "Welcome, @FIRST@!\r\n");
    auto door = start();
    ASSERT_TRUE(shows("Welcome, John!")) << shown();
    answer(kQuestion, "y\r");
    answer("Enter the FIRST name of your alias? ", "sysop\r");
    EXPECT_TRUE(shows("That alias is not allowed.  Please choose another.")) << shown();
    answer("Enter the FIRST name of your alias? ", "joe\r");
    answer("Enter the LAST name of your alias? ", "smith\r");
    EXPECT_TRUE(shows("John Doe  a.k.a  Joe Smith")) << shown();
    answer("Is this correct (y/N) ", "y\r");
    EXPECT_TRUE(shows("Your alias has been recorded.  Have fun!")) << shown();
    answer(kPrompt, "x");
    EXPECT_TRUE(shows("Playing as [Joe Smith]")) << shown();
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_EQ(dir.read("HELPDOOR.ALS"), "John,Doe,Joe,Smith\r\n");

    // Without this the second run's check would find the first run's "Playing as [Joe Smith]" at
    // once. The new door works in the same directory, where HELPDOOR.ALS now holds the alias.
    caller.take();
    auto again = start();
    EXPECT_TRUE(shows("Playing as [Joe Smith]")) << shown();
    EXPECT_EQ(shown().find("do you wish to use an alias"), std::string::npos) << shown();
    EXPECT_EQ(again->wait(10), 0) << again->output();
}

}  // namespace
