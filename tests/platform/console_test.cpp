// The SysOp's terminal, on a pty: drawing, the keyboard, putting the terminal
// back however the door ends, and the one wait. The console is opened once a
// program, so each case runs in a child process of its own.
#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/line.h"
#include "platform/line_filters.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/wait.h"
#include "support/kit_state.h"
#include "support/terminal_screen.h"

namespace {

using namespace gk::platform;

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct Pty {
    Pty() {
        char name[128];
        EXPECT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        path = name;
        ::tcgetattr(slave, &original);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        ::close(slave);
    }
    // Everything the terminal was sent, up to a quiet spell of `quiet_ms`.
    std::string drawn(int quiet_ms = 200) const {
        std::string out;
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, quiet_ms) > 0 && (p.revents & POLLIN)) {
            char bytes[4096];
            ssize_t n = ::read(master, bytes, sizeof bytes);
            if (n <= 0) break;
            out.append(bytes, static_cast<std::size_t>(n));
        }
        return out;
    }
    void type(const std::string& keys) const { ASSERT_EQ(::write(master, keys.data(), keys.size()), ssize_t(keys.size())); }
    bool in_normal_mode() const {
        termios now{};
        ::tcgetattr(slave, &now);
        return now.c_lflag == original.c_lflag && now.c_iflag == original.c_iflag && now.c_oflag == original.c_oflag;
    }

    int master = -1, slave = -1;
    std::string path;
    termios original{};
};

// Runs `body` in a child process; the child's exit status, or 128 + signal.
int in_child(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        set_end_program_hook({});  // the child really ends
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The next key, waiting for it as the input path does.
std::string next_key() {
    for (int tries = 0; tries < 20; ++tries) {
        std::string key = poll_local_key();
        if (!key.empty()) return key;
        wait_for_event(2.0);
    }
    return {};
}

double seconds_of(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time the step used.
double cpu_seconds_of(const std::function<void()>& step) {
    auto cpu = [] {
        rusage r{};
        ::getrusage(RUSAGE_SELF, &r);
        return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    double before = cpu();
    step();
    return cpu() - before;
}

class Console : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
};

TEST_F(Console, DrawsOnlyChangesAndReadsKeysInRawMode) {
    Pty pty;
    auto body = [&] {
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        local_screen().write("\x1b[2;2H\xb0");
        flush_console();
        std::string first = pty.drawn();
        EXPECT_NE(first.find("\x1b[?7l"), std::string::npos);
        EXPECT_NE(first.find("\x1b[2;1H ░"), std::string::npos);
        EXPECT_FALSE(pty.in_normal_mode());

        local_screen().write("\x1b[3;4HZ");
        flush_console();
        EXPECT_EQ(pty.drawn(), "\x1b[3;4HZ");

        pty.type("\x1bOPx\x1b[[C\x1bh\x1b[A");
        EXPECT_EQ(next_key(), ext(59));
        EXPECT_EQ(next_key(), "x");
        EXPECT_EQ(next_key(), ext(61));
        EXPECT_EQ(next_key(), ext(35));
        EXPECT_EQ(next_key(), ext(72));
        pty.type("\x1b");
        std::string key;
        EXPECT_LT(seconds_of([&] { key = next_key(); }), 1.5);  // woken when the short pause is over
        EXPECT_EQ(key, "\x1b");
        EXPECT_EQ(poll_local_key(), "");

        beep();
        flush_console();
        EXPECT_EQ(pty.drawn(), "\a");
    };
    EXPECT_EQ(in_child(body), 0);
}

// Long output draws the SysOp's screen as it goes, once a frame at most, and
// the keyboard is looked at in the same frames.
TEST_F(Console, LongOutputDrawsAtMostOnceAFrame) {
    Pty pty;
    auto body = [&] {
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        local_screen().write("\x1b[2;2HA");
        EXPECT_TRUE(console_frame_due());
        local_screen().write("\x1b[3;3HB");
        EXPECT_FALSE(console_frame_due());  // the same frame
        std::string first = pty.drawn();
        EXPECT_NE(first.find("A"), std::string::npos);
        EXPECT_EQ(first.find("B"), std::string::npos);

        pty.type("x");
        ::usleep(50000);
        EXPECT_TRUE(console_frame_due());
        EXPECT_EQ(poll_local_key(), "x");
        EXPECT_EQ(pty.drawn(), "\x1b[3;3HB");
    };
    EXPECT_EQ(in_child(body), 0);
}

TEST_F(Console, ReleasedForTheShellAndTakenAgainWithAFullRedraw) {
    Pty pty;
    auto body = [&] {
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        local_screen().write("\x1b[5;5HShell");
        local_screen().move_cursor(7, 1);
        flush_console();
        pty.drawn();
        release_console();
        EXPECT_TRUE(pty.in_normal_mode());
        std::string left = pty.drawn();
        EXPECT_NE(left.find("\x1b[7;1H"), std::string::npos) << left;
        EXPECT_NE(left.find("\x1b[?25h"), std::string::npos);
        EXPECT_NE(left.find("\x1b[?7h"), std::string::npos);
        local_screen().write("while away");
        flush_console();
        EXPECT_EQ(poll_local_key(), "");
        EXPECT_TRUE(pty.in_normal_mode());
        EXPECT_EQ(pty.drawn(), "");

        open_console();
        EXPECT_FALSE(pty.in_normal_mode());
        flush_console();
        std::string again = pty.drawn();
        EXPECT_NE(again.find("\x1b[5;1H    Shell"), std::string::npos);
        EXPECT_NE(again.find("\x1b[25;1H"), std::string::npos);
    };
    EXPECT_EQ(in_child(body), 0);
}

TEST_F(Console, ATerminalThatGoesAwayIsDroppedWithoutSpinning) {
    auto body = [] {
        Pty pty;
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        flush_console();
        ::close(pty.master);
        pty.master = -1;
        double took = 0;
        double cpu = cpu_seconds_of([&] {
            took = seconds_of([] {
                for (int i = 0; i < 5; ++i) wait_for_event(0.1);
            });
        });
        EXPECT_LT(cpu, 0.1);
        EXPECT_GT(took, 0.3);  // it slept rather than waking for the dead terminal
        EXPECT_EQ(console_keyboard_fd(), -1);
        local_screen().write("nobody sees this");
        flush_console();
        EXPECT_EQ(poll_local_key(), "");
    };
    EXPECT_EQ(in_child(body), 0);
}

// How the door ends, and the exit status or signal it ends with.
struct Ending {
    const char* what;
    std::function<void()> end;
    int status;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.what; }

class ConsoleEnding : public Console, public ::testing::WithParamInterface<Ending> {};

TEST_P(ConsoleEnding, TerminalIsPutBackHoweverTheDoorEnds) {
    Pty pty;
    int status = in_child([&] {
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        local_screen().write("\x1b[25;1Hbye");
        flush_console();
        GetParam().end();
    });
    EXPECT_EQ(status, GetParam().status);
    EXPECT_TRUE(pty.in_normal_mode());
    std::string drawn = pty.drawn();
    EXPECT_NE(drawn.find("\x1b[?25h"), std::string::npos);
    EXPECT_EQ(drawn.substr(drawn.size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Endings, ConsoleEnding,
                         ::testing::Values(Ending{"exit", [] { std::exit(0); }, 0},
                                           Ending{"end_program", [] { end_program(3); }, 3},
                                           Ending{"abort", [] { std::abort(); }, 128 + SIGABRT},
                                           Ending{"segfault", [] { ::raise(SIGSEGV); }, 128 + SIGSEGV},
                                           Ending{"interrupt", [] { ::raise(SIGINT); }, 128 + SIGINT}),
                         [](const auto& info) { return std::string(info.param.what); });

// A door that ends with a message at the top of the screen (a missing file
// at start-up): on a terminal of 25 rows the message stays in sight, and the
// shell's prompt comes on the row below the last one that shows something.
// Only a screen used to its last row moves up a line for the prompt.
struct LastScreen {
    const char* what;
    std::string written;  // after the message
    int row;              // where the terminal shows `text` at the end
    std::string text;
    int prompt_row;
};

void PrintTo(const LastScreen& s, std::ostream* os) { *os << s.what; }

class ConsoleLastScreen : public Console, public ::testing::WithParamInterface<LastScreen> {};

const std::string kMissing = "File: X.CFG, is NOT found on the disk!";

TEST_P(ConsoleLastScreen, StaysInSightWithThePromptBelowIt) {
    Pty pty;
    const LastScreen& c = GetParam();
    EXPECT_EQ(in_child([&] {
        ::setenv("GATKIT_CONSOLE", pty.path.c_str(), 1);
        open_console();
        local_screen().write(kMissing + "\r\n" + c.written);
        end_program(1);
    }), 1);
    test::TerminalScreen terminal;
    terminal.feed(pty.drawn() + "$ ");
    auto shown = [&](int row) {
        std::string text = terminal.row(row);
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(shown(c.row), c.text) << terminal.dump();
    EXPECT_EQ(shown(c.prompt_row), "$") << terminal.dump();
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsoleLastScreen,
                         ::testing::Values(LastScreen{"message_alone", "", 1, kMissing, 2},
                                           LastScreen{"message_and_a_row_below", "\x1b[7;1Hmore", 1, kMissing, 8},
                                           LastScreen{"last_row_used", "\x1b[25;1H\x1b[47mstatus", 24, "status", 25}),
                         [](const auto& info) { return std::string(info.param.what); });

// What the door's standard output (a terminal) shows for a GATKIT_CONSOLE setting.
struct Choice {
    const char* what;
    const char* setting;  // nullptr: unset
    bool callers_line;    // the caller's line is that same terminal
    bool drawn;
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }

class ConsoleChoice : public Console, public ::testing::WithParamInterface<Choice> {};

TEST_P(ConsoleChoice, StandardOutputIsTheConsoleOnlyWhenItShouldBe) {
    Pty pty;
    const Choice& c = GetParam();
    auto body = [&] {
        ::dup2(pty.slave, STDOUT_FILENO);
        if (c.setting) ::setenv("GATKIT_CONSOLE", c.setting, 1);
        else ::unsetenv("GATKIT_CONSOLE");
        if (c.callers_line) {
            ::setenv("GATKIT_COM1", pty.path.c_str(), 1);
            set_caller_line(open_line("COM1:"));
        }
        open_console();
        local_screen().write("local");
        flush_console();
        pty.type("k");
        EXPECT_EQ(console_keyboard_fd() >= 0, c.drawn);
        wait_for_event(c.drawn ? 5.0 : 0.2);
        EXPECT_EQ(poll_local_key(), c.drawn ? "k" : "");
        EXPECT_EQ(pty.drawn().find("local") != std::string::npos, c.drawn);
        if (c.callers_line) set_caller_line(nullptr);  // raw while it was the caller's line, then given back
        EXPECT_EQ(pty.in_normal_mode(), !c.drawn);
        ::close(STDOUT_FILENO);
    };
    EXPECT_EQ(in_child(body), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, ConsoleChoice,
                         ::testing::Values(Choice{"unset", nullptr, false, true},
                                           Choice{"none", "none", false, false},
                                           Choice{"unset_but_the_callers_line", nullptr, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Console, WaitWakesForAHangUpSignal) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        catch_hangup_signals();
        (void)::write(ready[1], "r", 1);
        double took = seconds_of([] { wait_for_event(20.0); });
        std::_Exit(hangup_signalled() && took < 10.0 ? 0 : 1);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(ready[0]);
    ::close(ready[1]);
}

// Keys that came together are taken from the line at once; those not read
// yet end the wait without a poll, which the line would not wake for. The
// same holds through the filter that decodes a UTF-8 caller's keys.
TEST_F(Console, KeysAlreadyTakenEndTheWaitAtOnce) {
    for (bool utf8 : {false, true}) {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ::setenv("GATKIT_COM1", ("fd:" + std::to_string(pair[0])).c_str(), 1);
        std::unique_ptr<Line> line = open_line("COM1:");
        set_caller_line(utf8 ? utf8_line(std::move(line)) : std::move(line));
        ASSERT_EQ(::write(pair[1], "xy", 2), 2);
        ASSERT_EQ(caller_line()->read_byte(), 'x') << "utf8 " << utf8;
        EXPECT_LT(seconds_of([] { wait_for_event(20.0); }), 10.0) << "utf8 " << utf8;
        EXPECT_EQ(caller_line()->read_byte(), 'y') << "utf8 " << utf8;
        set_caller_line(nullptr);
        ::close(pair[1]);
    }
    ::unsetenv("GATKIT_COM1");
}

TEST_F(Console, WaitWakesForTheCallerAndDoesNotSpinOnAHungUpLine) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::setenv("GATKIT_COM1", ("fd:" + std::to_string(pair[0])).c_str(), 1);
    set_caller_line(open_line("COM1:"));
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    EXPECT_LT(seconds_of([] { wait_for_event(20.0); }), 10.0);
    EXPECT_EQ(caller_line()->read_byte(), 'x');

    ::close(pair[1]);
    double took = 0;
    double cpu = cpu_seconds_of([&] {
        took = seconds_of([] {
            for (int i = 0; i < 5; ++i) wait_for_event(0.1);
        });
    });
    EXPECT_LT(cpu, 0.1);
    EXPECT_GT(took, 0.3);  // it slept rather than returning at once
    set_caller_line(nullptr);
    ::unsetenv("GATKIT_COM1");
}

}  // namespace
