// The SysOp's console of a door the BBS started in the background: the
// example door with its caller on a pty and no terminal of its own, and
// gatkit-console on a second pty attaching to it through the node's socket.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "reference_door.h"
#include "support/example_door.h"
#include "support/run_program.h"
#include "support/terminal_screen.h"

namespace {

namespace fs = std::filesystem;

// The keys as xterm sends them; Ctrl-] is the console's own.
const std::string kF5 = "\x1b[15~", kF10 = "\x1b[21~", kUp = "\x1b[A", kEsc = "\x1b", kDetach = "\x1d";

class ConsoleTool : public test::ExampleDoor {
protected:
    // The door as a BBS starts it in the background: GATKIT_CONSOLE unset,
    // its standard output not a terminal; or with a terminal of its own.
    std::unique_ptr<test::ChildProcess> start_door(const std::string& own_terminal = "") {
        dir.write("DOOR.SYS", test::door_sys());
        auto env = environment(own_terminal);
        if (own_terminal.empty()) env.erase("GATKIT_CONSOLE");
        return past_title(std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"},
                                                               env, dir.path()));
    }

    std::map<std::string, std::string> tool_environment() const {
        return {{"PATH", "/usr/bin:/bin"}, {"GATKIT_CONSOLE_DIR", console_dir()}};
    }

    // gatkit-console attached on the second pty, as the SysOp runs it there.
    std::unique_ptr<test::ChildProcess> attach(const std::string& node) {
        return std::make_unique<test::ChildProcess>(CONSOLE_TOOL, std::vector<std::string>{"attach", node},
                                                    tool_environment(), dir.path(),
                                                    std::map<int, int>{{0, sysop_tty.slave_fd()}, {1, sysop_tty.slave_fd()}});
    }

    std::string list() const { return test::run_program(CONSOLE_TOOL, {"list"}, tool_environment()).out; }

    static bool shows(const test::TerminalScreen& screen, const std::string& text) {
        return screen.find(text).first != 0;
    }

    // Reads both terminals until `done` holds or `seconds` have passed.
    bool until(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            std::string sent = caller.take();
            caller_bytes += sent;
            caller_screen.feed(sent);
            std::string drawn = sysop_tty.take();
            sysop_bytes += drawn;
            sysop.feed(drawn);
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            caller.drain(0.03);
            sysop_tty.drain(0.03);
        }
    }

    bool both_show(const std::string& text) {
        return until([&] { return shows(caller_screen, text) && shows(sysop, text); });
    }

    // The minutes of each time display the caller has seen, oldest first.
    std::vector<int> callers_time_displays() const {
        std::vector<int> minutes;
        std::string text = caller_screen.text();
        const std::regex display("You have (\\d+) minutes left\\.");
        for (std::sregex_iterator it(text.begin(), text.end(), display), end; it != end; ++it)
            minutes.push_back(std::stoi((*it)[1]));
        return minutes;
    }

    // The caller asks for the time left and reads it.
    int callers_time_left() {
        const std::size_t seen = callers_time_displays().size();
        caller.send("t\r");
        EXPECT_TRUE(until([&] { return callers_time_displays().size() > seen; })) << caller_screen.text();
        EXPECT_TRUE(until([&] { return shows(sysop, "You have"); }));
        return callers_time_displays().back();
    }

    fs::path socket_path() const { return fs::path(console_dir()) / "node1-EXAMPLE.sock"; }

    test::Pty sysop_tty;
    std::string sysop_bytes, caller_bytes;
    test::TerminalScreen caller_screen{test::TerminalScreen::Encoding::single_byte};
    test::TerminalScreen sysop;
};

TEST_F(ConsoleTool, AttachesServesTheSysOpsKeysAndDetachesWhileTheDoorGoesOn) {
    auto door = start_door();
    EXPECT_TRUE(std::regex_search(list(), std::regex("\\n1 +EXAMPLE +JOHN DOE +\\d+ min\\n"))) << list();

    auto tool = attach("1");
    ASSERT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text() << tool->output();
    EXPECT_EQ(sysop.cells(24, 1, 18), "1 (38400) JOHN DOE") << sysop.text();
    const int status_minutes = std::stoi(sysop.cells(25, 69, 72));
    const int before = callers_time_left();
    EXPECT_LE(std::abs(before - status_minutes), 1) << sysop.text();

    sysop_tty.send(kUp);
    ASSERT_TRUE(until([&] { return std::stoi(sysop.cells(25, 69, 72)) >= status_minutes + 4; })) << sysop.text();
    // Time goes on between the two displays: a minute may pass.
    const int after = callers_time_left();
    EXPECT_GE(after, before + 4) << caller_screen.text();
    EXPECT_LE(after, before + 5) << caller_screen.text();

    sysop_tty.send(kF10);
    ASSERT_TRUE(both_show("> Hello, this is Sam.  ")) << caller_screen.text() << sysop.text();
    sysop_tty.send("hi");
    ASSERT_TRUE(both_show("Sam.  hi")) << caller_screen.text();
    caller.send("yo");
    ASSERT_TRUE(both_show("Sam.  hiyo")) << sysop.text();
    sysop_tty.send(kEsc);
    ASSERT_TRUE(both_show("SysOp CHAT ended at ")) << caller_screen.text() << sysop.text();

    sysop_tty.send(kDetach);
    EXPECT_EQ(tool->wait(5), 0) << tool->output();
    until([&] { return sysop_bytes.find("Detached from node 1") != std::string::npos; }, 2);
    EXPECT_NE(sysop_bytes.find("Detached from node 1; the door goes on."), std::string::npos);

    caller.send("abc\r");
    ASSERT_TRUE(until([&] { return shows(caller_screen, "You typed: ABC"); })) << caller_screen.text();
    const auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_FALSE(fs::exists(socket_path()));
}

// F5 at an attached console: the shell runs on that console's terminal, in
// its size, through the door, whether or not the door has a terminal of its
// own; the caller gets the texts of leaving and coming back and nothing the
// SysOp typed; the door goes on afterwards.
class ConsoleShell : public ConsoleTool, public ::testing::WithParamInterface<bool> {
protected:
    test::Pty door_tty;
};

TEST_P(ConsoleShell, OfF5RunsOnTheAttachedConsole) {
    const bool own_terminal = GetParam();
    auto door = start_door(own_terminal ? door_tty.slave_path() : "");
    const winsize size{30, 100, 0, 0};
    ASSERT_EQ(::ioctl(sysop_tty.slave_fd(), TIOCSWINSZ, &size), 0);
    auto tool = attach("1");
    ASSERT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text() << tool->output();
    sysop_tty.send(kF5);
    ASSERT_TRUE(until([&] { return shows(sysop, "(GateKit Shell)"); })) << sysop.text() << door->output();
    EXPECT_TRUE(shows(sysop, "Enter EXIT to return to the Example Door door."));
    EXPECT_TRUE(until([&] { return shows(caller_screen, "Sam has exited to DOS . . Please wait . ."); }))
        << caller_screen.text();
    if (own_terminal) door_tty.drain(0.3);  // read, so that the door never waits for it
    sysop_tty.send("echo shell-ran-$((6*7)); stty size\n");
    ASSERT_TRUE(until([&] { return shows(sysop, "shell-ran-42"); })) << sysop.text();
    EXPECT_TRUE(until([&] { return shows(sysop, "30 100"); })) << sysop.text();
    // The terminal made larger meanwhile: the shell is told.
    const winsize larger{40, 120, 0, 0};
    ASSERT_EQ(::ioctl(sysop_tty.slave_fd(), TIOCSWINSZ, &larger), 0);
    ::kill(tool->pid(), SIGWINCH);
    until([] { return false; }, 0.3);
    sysop_tty.send("stty size\n");
    EXPECT_TRUE(until([&] { return shows(sysop, "40 120"); })) << sysop.text();
    // Ctrl-] is the shell's while it runs (the line is then killed with Ctrl-U).
    sysop_tty.send(kDetach + "\x15");
    sysop_tty.send("exit\n");
    EXPECT_TRUE(both_show("Sam has returned from DOS")) << caller_screen.text() << sysop.text();
    EXPECT_TRUE(both_show("The Example Door door program has been resumed . . ."));
    EXPECT_TRUE(tool->running());
    EXPECT_TRUE(until([&] { return sysop.cells(24, 1, 18) == "1 (38400) JOHN DOE"; })) << sysop.text();
    caller.send("abc\r");
    EXPECT_TRUE(both_show("You typed: ABC")) << caller_screen.text();
    const std::string caller_text = test::without_sequences(caller_bytes);
    EXPECT_NE(caller_text.find("Sam has exited to DOS . . Please wait . ."), std::string::npos) << caller_text;
    EXPECT_NE(caller_text.find("Sam has returned from DOS"), std::string::npos) << caller_text;
    for (const char* typed : {"echo", "shell-ran", "stty", "30 100", "40 120", "EXIT", "GateKit Shell"})
        EXPECT_EQ(caller_text.find(typed), std::string::npos) << typed << "\n" << caller_text;

    if (own_terminal) {
        door_tty.drain(0.3);
        const std::string door_terminal = test::without_sequences(door_tty.take());
        EXPECT_NE(door_terminal.find("(GateKit Shell)"), std::string::npos) << door_terminal;
        EXPECT_EQ(door_terminal.find("shell-ran-42"), std::string::npos) << "the shell ran at the door's terminal";
    }

    // After the shell, Ctrl-] detaches again and the door goes on.
    sysop_tty.send(kDetach);
    EXPECT_EQ(tool->wait(5), 0) << tool->output();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

INSTANTIATE_TEST_SUITE_P(ConsoleTool, ConsoleShell, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DoorWithItsOwnTerminal" : "DoorInTheBackground"; });

TEST_F(ConsoleTool, AConsoleEndedBySignalPutsItsTerminalBackAndTheDoorGoesOn) {
    auto door = start_door();
    const termios normal = sysop_tty.settings();
    auto tool = attach("1");
    ASSERT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text();
    EXPECT_EQ(sysop_tty.settings().c_lflag & ICANON, 0u) << "raw while attached";
    ::kill(tool->pid(), SIGTERM);
    EXPECT_EQ(tool->wait(5), 1);
    const termios now = sysop_tty.settings();
    EXPECT_EQ(now.c_lflag, normal.c_lflag);
    EXPECT_EQ(now.c_iflag, normal.c_iflag);
    caller.send("abc\r");
    EXPECT_TRUE(until([&] { return shows(caller_screen, "You typed: ABC"); })) << caller_screen.text();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

TEST_F(ConsoleTool, TheSocketIsTheOwnersOnly) {
    auto door = start_door();
    struct stat st {};
    ASSERT_EQ(::stat(socket_path().c_str(), &st), 0) << door->output();
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::stat(console_dir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

// However the door ends (but SIGKILL), its socket goes with it, and an
// attached console is told.
struct DoorEnd {
    const char* name;
    void (*end)(test::Pty& caller, test::ChildProcess& door);
};

class SocketAtTheEnd : public ConsoleTool, public ::testing::WithParamInterface<DoorEnd> {};

TEST_P(SocketAtTheEnd, IsGoneAndTheConsoleSeesTheDoorEnd) {
    auto door = start_door();
    ASSERT_TRUE(fs::exists(socket_path()));
    auto tool = attach("1");
    ASSERT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text();
    GetParam().end(caller, *door);
    door->wait(5);
    EXPECT_FALSE(door->running());
    EXPECT_FALSE(fs::exists(socket_path()));
    EXPECT_EQ(tool->wait(5), 0) << tool->output();
    until([&] { return sysop_bytes.find("has ended") != std::string::npos; }, 2);
    EXPECT_NE(sysop_bytes.find("The door on node 1 has ended."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleTool, SocketAtTheEnd,
    ::testing::Values(DoorEnd{"CarrierLost", [](test::Pty& caller, test::ChildProcess&) { caller.hang_up(); }},
                      DoorEnd{"Terminated", [](test::Pty&, test::ChildProcess& door) { ::kill(door.pid(), SIGTERM); }},
                      DoorEnd{"Aborted", [](test::Pty&, test::ChildProcess& door) { ::kill(door.pid(), SIGABRT); }}),
    [](const auto& info) { return info.param.name; });

// Root reaches the doors of every user: a door the BBS runs as another user
// (nobody here, its console in that user's default directory) is listed and
// attached to. A directory named for a user but not that user's own is not
// looked in, as no door of that user would have made it so.
TEST_F(ConsoleTool, RootReachesTheDoorsOfEveryUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may run a door as another user";
    dir.write("DOOR.SYS", test::door_sys({{4, "97"}}));
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
    fs::permissions(dir.path(), fs::perms::all);
    auto env = environment();
    env.erase("GATKIT_CONSOLE_DIR");
    env["GATKIT_COM1"] = "stdio";
    auto door = past_title(std::make_unique<test::ChildProcess>(
        "/usr/bin/setpriv", std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups", EXAMPLE_DOOR, "EXAMPLE.CFG"},
        env, dir.path(), std::map<int, int>{{0, caller.slave_fd()}, {1, caller.slave_fd()}}));

    // Root's own local door, played by a SysOp of its own kit configuration,
    // its console in a directory named for another user.
    const std::string not_theirs = "/tmp/gatkit37-" + std::to_string(4200000 + ::getpid() % 100000);
    dir.write("ROOT/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nRooty\r\nRoot\r\nY\r\nN\r\nN\r\n");
    fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "ROOT" / "libgatkit37.so");
    auto roots = env;
    roots["GATKIT_CONSOLE_DIR"] = not_theirs;
    roots["LIB"] = (dir.path() / "ROOT").string();
    test::ChildProcess local(EXAMPLE_DOOR, {"/LOCAL"}, roots, dir.path());
    const fs::path local_socket = fs::path(not_theirs) / "node1-EXAMPLE.sock";
    const auto offered = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(local_socket) && std::chrono::steady_clock::now() < offered) ::poll(nullptr, 0, 20);
    ASSERT_TRUE(fs::exists(local_socket)) << local.output();

    const std::map<std::string, std::string> roots_terminal = {{"PATH", "/usr/bin:/bin"}};
    const std::string listed = test::run_program(CONSOLE_TOOL, {"list"}, roots_terminal).out;
    EXPECT_TRUE(std::regex_search(listed, std::regex("\\n97 +EXAMPLE +JOHN DOE +\\d+ min\\n"))) << listed;
    EXPECT_FALSE(std::regex_search(listed, std::regex("ROOTY", std::regex::icase))) << listed;

    test::ChildProcess tool(CONSOLE_TOOL, {"attach", "97"}, roots_terminal, dir.path(),
                            {{0, sysop_tty.slave_fd()}, {1, sysop_tty.slave_fd()}});
    ASSERT_TRUE(until([&] { return shows(sysop, "Type a word"); })) << sysop.text() << tool.output();
    sysop_tty.send(kDetach);
    EXPECT_EQ(tool.wait(5), 0) << tool.output();

    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    ::kill(local.pid(), SIGTERM);
    local.wait(5);
    fs::remove_all(not_theirs);
}

TEST_F(ConsoleTool, TheNextStartTakesOverTheSocketOfAKilledDoor) {
    auto door = start_door();
    ::kill(door->pid(), SIGKILL);
    door->wait(5);
    EXPECT_TRUE(fs::exists(socket_path())) << "nothing can remove it at SIGKILL";
    EXPECT_EQ(list(), "No door is running.\n");
    fs::remove(dir.path() / "EXAMPLE.NET");  // the node file the killed door held
    caller.take();
    auto next = start_door();
    EXPECT_TRUE(std::regex_search(list(), std::regex("\\n1 +EXAMPLE +JOHN DOE"))) << list() << next->output();
    EXPECT_EQ(next->output().find("not offered"), std::string::npos) << next->output();
    caller.send("q\r");
    EXPECT_EQ(next->wait(10), 0) << next->output();
    EXPECT_FALSE(fs::exists(socket_path()));
}

// Two nodes run one door (the reference's, which lets several nodes in) in
// one directory: the list warns when the kit's configuration leaves their
// shared files unlocked.
struct TwoNodesCase {
    const char* name;
    const char* line5;
    bool warned;
};

class TwoNodes : public ConsoleTool, public ::testing::WithParamInterface<TwoNodesCase> {};

TEST_P(TwoNodes, ListWarnsOfUnlockedSharedFiles) {
    const TwoNodesCase& c = GetParam();
    dir.write("LIB/GATKIT37.CFG", std::string("PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\n") + c.line5 + "\r\nN\r\nN\r\n");
    dir.write("REFDOOR.SCR", test::kReferenceDoorTable);
    test::Pty callers[2];
    std::vector<std::unique_ptr<test::ChildProcess>> doors;
    for (int node = 1; node <= 2; ++node) {
        const std::string drop_dir = "node" + std::to_string(node);
        dir.write(drop_dir + "/DOOR.SYS", test::door_sys({{4, std::to_string(node)}}));
        dir.write("REFDOOR" + std::to_string(node) + ".CFG", drop_dir + "\\door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        auto env = environment();
        env["GATKIT_COM1"] = callers[node - 1].slave_path();
        env["NODE"] = std::to_string(node);
        env.erase("GATKIT_CONSOLE");
        doors.push_back(std::make_unique<test::ChildProcess>(
            REFERENCE_DOOR, std::vector<std::string>{"REFDOOR" + std::to_string(node) + ".CFG"}, env, dir.path()));
        ASSERT_TRUE(callers[node - 1].wait_for("to use an alias")) << doors.back()->output();
    }
    const std::string listed = list();
    EXPECT_TRUE(std::regex_search(listed, std::regex("\\n1 +REFDOOR +JOHN DOE +\\d+ min\\n2 +REFDOOR +JOHN DOE"))) << listed;
    const std::string warning = "Warning: nodes 1, 2 run REFDOOR in " + fs::canonical(dir.path()).string() +
                                " without locking its shared files";
    EXPECT_EQ(listed.find(warning) != std::string::npos, c.warned) << listed;
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoNodes,
                         ::testing::Values(TwoNodesCase{"Unlocked", "N", true}, TwoNodesCase{"Locked", "Y", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
