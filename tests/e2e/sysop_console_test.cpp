// The SysOp at the door's own terminal: the example door with the caller on
// one pty and the SysOp's terminal on another, both screens read back as a
// terminal shows them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/example_door.h"
#include "support/terminal_screen.h"

namespace {

namespace fs = std::filesystem;

// The keys as xterm sends them.
const std::string kF5 = "\x1b[15~", kF8 = "\x1b[19~", kF9 = "\x1b[20~", kF10 = "\x1b[21~", kUp = "\x1b[A",
                  kDown = "\x1b[B", kEsc = "\x1b";

constexpr int kGreen = 2, kYellow = 3, kWhite = 7;

class SysOpConsole : public test::ExampleDoor {
protected:
    std::unique_ptr<test::ChildProcess> start_door(const std::map<int, std::string>& changes = {}) {
        auto door = start_at_prompt(console.slave_path(), changes);
        EXPECT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text();
        return door;
    }

    static bool shows(const test::TerminalScreen& screen, const std::string& text) {
        return screen.find(text).first != 0;
    }

    // A row without the blanks at its end, written ones (an erased key) too.
    static std::string shown(const test::TerminalScreen& screen, int row) {
        std::string text = screen.cells(row, 1, 80);
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    // Reads both terminals until `done` holds or `seconds` have passed.
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            caller_screen.feed(caller.take());
            sysop.feed(console.take());
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            caller.drain(0.03);
            console.drain(0.03);
        }
    }

    bool both_show(const std::string& text) {
        return until([&] { return shows(caller_screen, text) && shows(sysop, text); });
    }

    bool sysop_screen_blank() {
        for (int row = 1; row <= 25; ++row)
            if (!shown(sysop, row).empty()) return false;
        return true;
    }

    test::Pty console;
    test::TerminalScreen caller_screen{test::TerminalScreen::Encoding::single_byte};
    test::TerminalScreen sysop;
};

TEST_F(SysOpConsole, ChatShowsBothSidesInTheirColoursWrapsWordsAndEnds) {
    auto door = start_door();
    console.send(kF10);
    ASSERT_TRUE(both_show("> Hello, this is Sam.  ")) << caller_screen.text() << sysop.text();
    EXPECT_TRUE(shows(caller_screen, "SysOp CHAT active at "));
    console.send("hi");
    ASSERT_TRUE(both_show("Sam.  hi"));
    caller.send("yo");
    ASSERT_TRUE(both_show("Sam.  hiyo")) << caller_screen.text() << sysop.text();
    for (const test::TerminalScreen* screen : {&caller_screen, &sysop}) {
        auto [row, col] = screen->find("hiyo");
        EXPECT_EQ(screen->fore(row, col), kGreen) << "the SysOp's keys";
        EXPECT_EQ(screen->fore(row, col + 2), kWhite) << "the caller's keys";
        EXPECT_EQ(screen->fore(row, 1), kYellow) << "the greeting";
    }
    // The line reaches column 77 within "wrapword": the word goes to a new line.
    console.send(" " + std::string(45, 'a') + " wrapword");
    ASSERT_TRUE(both_show(">wrapword")) << caller_screen.text() << sysop.text();
    for (const test::TerminalScreen* screen : {&caller_screen, &sysop}) {
        auto [row, col] = screen->find(">wrapword");
        EXPECT_EQ(col, 1);
        EXPECT_EQ(shown(*screen, row - 1), "> Hello, this is Sam.  hiyo " + std::string(45, 'a'));
        EXPECT_EQ(screen->fore(row, 1), kYellow);
    }
    console.send(kEsc);
    ASSERT_TRUE(both_show("SysOp CHAT ended at ")) << caller_screen.text() << sysop.text();
    EXPECT_TRUE(both_show("The Example Door door program has been resumed . . ."));
    caller.send("abc\r");
    EXPECT_TRUE(both_show("You typed: ABC")) << caller_screen.text();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

// The clock of the door runs twenty times as fast (libfaketime): a chat of
// fifteen seconds lasts five minutes, and the minutes left afterwards show
// that they were given back.
TEST_F(SysOpConsole, ChatTimeIsGivenBack) {
    more_environment = {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"},
                        {"FAKETIME", "@2026-12-22 10:00:00 x20"}};
    auto door = start_door();
    const int before = std::stoi(sysop.cells(25, 69, 72));
    const int door_minutes = std::stoi(sysop.cells(24, 69, 72));
    console.send(kF10);
    ASSERT_TRUE(both_show("> Hello, this is Sam.  ")) << sysop.text();
    for (int second = 0; second < 15; ++second) {
        console.send("x");
        until([] { return false; }, 1);
    }
    EXPECT_GE(std::stoi(sysop.cells(24, 69, 72)), door_minutes + 4) << "the door's minutes ran on";
    EXPECT_GE(std::stoi(sysop.cells(25, 69, 72)), before - 1) << "the caller's did not";
    console.send(kEsc);
    ASSERT_TRUE(both_show("SysOp CHAT ended at ")) << sysop.text();
    caller.send("a");  // a pass of the input wait, which counts the time again
    EXPECT_TRUE(until([&] { return std::stoi(sysop.cells(25, 69, 72)) >= before - 2; })) << before << "\n" << sysop.text();
    caller.send("\rq\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

// The minutes left on the SysOp's status line after Up or Down. The field
// counts whole minutes, and time goes on after the key: once the clock's
// minute changes, a time left set to exactly a day or a minute shows a
// minute less.
TEST_F(SysOpConsole, UpAndDownChangeTheTimeLeftWithinTheirLimits) {
    struct Case {
        const char* seconds;
        const char* minutes;
        std::string key;
        std::string before;
        std::vector<std::string> after;  // after the key, and after it again
    };
    for (const Case& c : {Case{"510", "8", kDown, "   8", {"   7", "   6"}},
                          Case{"750", "12", kDown, "  12", {"   7", "   6"}},
                          Case{"86310", "1438", kUp, "1438", {"1440", "1440"}}}) {
        auto door = start_door({{18, c.seconds}, {19, c.minutes}});
        ASSERT_TRUE(until([&] { return sysop.cells(25, 69, 72) == c.before; })) << sysop.text();
        for (const std::string& shown : c.after) {
            const std::string one_less = std::to_string(std::stoi(shown) - 1);
            console.send(c.key);
            EXPECT_TRUE(until([&] {
                const std::string field = sysop.cells(25, 69, 72);
                return field == shown || field == std::string(4 - one_less.size(), ' ') + one_less;
            })) << c.minutes << "\n" << sysop.text();
        }
        until([] { return false; }, 0.3);
        EXPECT_FALSE(shows(caller_screen, "Time Limit Exceeded")) << c.minutes;
        caller.send("q\r");
        EXPECT_EQ(door->wait(10), 0) << door->output();
        caller.take();
        console.take();
    }
}

// Down never leaves less than a minute, and with a minute left the time
// check that follows ends the door.
TEST_F(SysOpConsole, DownWithOneMinuteLeftLeavesAMinuteAndTheTimeIsUp) {
    auto door = start_door({{18, "90"}, {19, "1"}});
    ASSERT_TRUE(until([&] { return sysop.cells(25, 69, 72) == "   1"; })) << sysop.text();
    console.send(kDown);
    EXPECT_TRUE(until([&] { return shows(caller_screen, "Time Limit Exceeded."); })) << caller_screen.text();
    const std::string field = sysop.cells(25, 69, 72);
    EXPECT_TRUE(field == "   1" || field == "   0") << field;
    EXPECT_EQ(door->wait(10), 1) << door->output();
}

TEST_F(SysOpConsole, ReturnToTheBbsWritesTheDropFileBack) {
    auto door = start_door();
    const auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    console.send(kF8);
    EXPECT_TRUE(until([&] { return shows(caller_screen, "Sam has requested that you return to The Test Board . . ."); }))
        << caller_screen.text();
    EXPECT_EQ(door->wait(10), 0) << "a return the SysOp asked for is a normal end for the BBS";
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

TEST_F(SysOpConsole, LocalDisplayGoesOffAndComesBackWithTheStatusLines) {
    auto door = start_door();
    EXPECT_EQ(sysop.cells(24, 1, 18), "1 (38400) JOHN DOE");
    console.send(kF9);
    ASSERT_TRUE(until([&] { return sysop_screen_blank(); })) << sysop.text();
    caller.send("abc\r");
    ASSERT_TRUE(until([&] { return shows(caller_screen, "You typed: ABC"); }));
    until([] { return false; }, 0.3);
    EXPECT_TRUE(sysop_screen_blank()) << sysop.text();
    console.send(kF9);
    ASSERT_TRUE(until([&] { return shown(sysop, 1) == "(Screen Display On)"; })) << sysop.text();
    EXPECT_TRUE(until([&] { return sysop.cells(24, 1, 18) == "1 (38400) JOHN DOE"; })) << sysop.text();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

TEST_F(SysOpConsole, ShellRunsOnTheSysOpsTerminalAndTheDoorResumes) {
    auto door = start_door();
    console.send(kF5);
    ASSERT_TRUE(until([&] { return shows(sysop, "(GateKit Shell)"); })) << sysop.text();
    EXPECT_TRUE(shows(sysop, "Enter EXIT to return to the Example Door door."));
    EXPECT_TRUE(until([&] { return shows(caller_screen, "Sam has exited to DOS . . Please wait . ."); })) << caller_screen.text();
    console.send("echo shell-ran-$((6*7))\n");
    ASSERT_TRUE(until([&] { return shows(sysop, "shell-ran-42"); })) << sysop.text();
    console.send("exit\n");
    EXPECT_TRUE(both_show("Sam has returned from DOS")) << caller_screen.text() << sysop.text();
    EXPECT_TRUE(both_show("The Example Door door program has been resumed . . ."));
    EXPECT_TRUE(until([&] { return sysop.cells(24, 1, 18) == "1 (38400) JOHN DOE"; })) << sysop.text();
    caller.send("abc\r");
    EXPECT_TRUE(both_show("You typed: ABC"));
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

}  // namespace
