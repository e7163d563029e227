// The example door run as a BBS runs it: a pty as the caller's line, a
// DOOR.SYS, the configuration files and the kit in a temporary directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

#include "support/child_process.h"
#include "support/example_door.h"
#include "support/pty.h"
#include "support/temp_dir.h"
#include "support/terminal_screen.h"

namespace {

namespace fs = std::filesystem;

const std::string kCyan = "\x1b[0;1;36m";

// The expected echo of typed keys. The colour sequence comes again before each key, so "hi" gives
// sequence, h, sequence, i. A carriage return in `keys` is treated like the other keys.
std::string echoed(const std::string& keys) {
    std::string bytes;
    for (char key : keys) bytes += kCyan + key;
    return bytes;
}

// What a terminal shows of the bytes, ignoring blanks: the SysOp's terminal
// gets only the cells that changed, so blanks may come as cursor moves.
std::string shown_without_blanks(const std::string& bytes) {
    // Escape sequences go first, then spaces, so "You typed: ABC" becomes "Youtyped:ABC". Line
    // ends are kept, so a text that is broken over two lines is not joined.
    std::string text;
    for (char c : test::without_sequences(bytes))
        if (c != ' ') text += c;
    return text;
}

// `text` is taken by value because its own blanks are removed here. Both sides must lose them, or
// a text with spaces could not match. The search covers the bytes received, not the current
// picture, so a text that was later drawn over still counts.
bool shows(const test::Pty& console, std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return shown_without_blanks(console.received()).find(text) != std::string::npos;
}

// Reads the SysOp's terminal until it shows the text.
bool wait_to_show(test::Pty& console, const std::string& text, double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The text is looked for before the clock, so one that has already arrived succeeds even with
    // no time left. The short drain sets the pace of the loop and lets it overrun the deadline by
    // about one drain.
    while (!shows(console, text)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        console.drain(0.05);
    }
    return true;
}

// A tty's settings as the host that set them sees them.
bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           ::cfgetospeed(&a) == ::cfgetospeed(&b) && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Splits at LF and drops one CR before it, so files with either line end give the same lines. A
// final line end adds no empty line: "a\r\n\r\nb\r\n" gives "a", "", "b". The tests that count the
// lines of a drop file rely on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without LF still counts. `start` then becomes size + 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

using test::door_sys;

// The caller's bytes of the start are left behind once the door is at its
// prompt.
class Door : public test::ExampleDoor {
protected:
    // Hides the base class's function of the same name, so a test that wants to pass a SysOp
    // terminal must call `ExampleDoor::start_at_prompt` by its full name. What the caller receives
    // is then not emptied for it.
    std::unique_ptr<test::ChildProcess> start_at_prompt() {
        auto door = ExampleDoor::start_at_prompt();
        caller.take();
        return door;
    }

    // Takes over the door and hands it back, so the caller must keep the returned pointer; the one
    // passed in is empty afterwards.
    std::unique_ptr<test::ChildProcess> past_title(std::unique_ptr<test::ChildProcess> door) {
        door = ExampleDoor::past_title(std::move(door));
        caller.take();
        return door;
    }

    // Finds the log without knowing its name: a regular file in LIB that is neither the kit's
    // configuration nor its library. Directory order is unspecified, so the result is definite
    // only while LIB holds at most one such file. With none it returns "", which `lines_of` turns
    // into zero lines.
    std::string error_log() const {
        for (const auto& entry : fs::directory_iterator(dir.path() / "LIB")) {
            std::string name = entry.path().filename().string();
            if (name != "GATKIT37.CFG" && name != "libgatkit37.so" && entry.is_regular_file())
                return dir.read("LIB/" + name);
        }
        return "";
    }
};

TEST_F(Door, StartsFromDoorSysAndEchoesTheCallersLineInBrightCyan) {
    // Read before the door starts, because the door changes the tty while it runs. The comparison
    // at the end needs the host's own values.
    const termios host = caller.settings();
    auto door = start_at_prompt();
    // Taken at the prompt, so a later time at the end means a write after this point and not one
    // from start-up.
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    EXPECT_TRUE(fs::exists(dir.path() / "EXAMPLE.NET"));
    caller.send("hello\r");
    ASSERT_TRUE(caller.wait_for("You typed: HELLO")) << caller.received();
    EXPECT_NE(caller.received().find(echoed("hello\r")), std::string::npos) << caller.received();
    // A tty that still has its output translation on turns "\r\n" into "\r\r\n". Finding none
    // shows that the door's bytes pass unchanged.
    EXPECT_EQ(caller.received().find("\r\r\n"), std::string::npos) << "line ends translated by the tty";
    caller.send("q\r");
    EXPECT_TRUE(caller.wait_for("Returning to ")) << caller.received();
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_TRUE(same_settings(caller.settings(), host)) << "the host's tty settings are back";
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    // `door_sys` writes 52 lines, and the door must write back as many.
    EXPECT_EQ(lines_of(dir.read("DOOR.SYS")).size(), 52u);
    EXPECT_FALSE(fs::exists(dir.path() / "EXAMPLE.NET"));
}

TEST_F(Door, BackspaceTakesTheLastKeyBack) {
    auto door = start_at_prompt();
    // 0x7f is the DEL byte that many terminals send for Backspace. The keys h, e, l, x, DEL, p
    // leave "help", which the door answers in capitals.
    caller.send("helx\x7fp\r");
    ASSERT_TRUE(caller.wait_for("You typed: HELP")) << caller.received();
    // The erase is a step back, a blank over the x and another step back. It carries no colour
    // sequence of its own, so it stands outside `echoed`.
    EXPECT_NE(caller.received().find(echoed("helx") + "\b \b" + echoed("p")), std::string::npos)
        << caller.received();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0);
}

TEST_F(Door, ALineTheHostMadeRawItselfStaysRaw) {
    // Raw mode must be set before the settings are saved. The check at the end then shows that the
    // door restores what it found and not some usual cooked mode.
    caller.make_raw();
    const termios host = caller.settings();
    auto door = start_at_prompt();
    caller.send("abc\r");
    ASSERT_TRUE(caller.wait_for("You typed: ABC")) << caller.received();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    EXPECT_TRUE(same_settings(caller.settings(), host));
}

// A host that gives the door its own pty as standard input and output (one
// open file on both) gets it back blocking and in the mode it had, however
// the door ends.
struct StdioEnd {
    const char* name;
    void (*end)(test::Pty& caller, test::ChildProcess& door);
    // False where the caller's end is closed: the settings of a tty that was hung up can no longer
    // be read, so that comparison is skipped.
    bool tty_still_there;
};

class StdioDoor : public Door, public ::testing::WithParamInterface<StdioEnd> {};

TEST_P(StdioDoor, HostGetsItsDescriptorBackAsItLeftIt) {
    dir.write("DOOR.SYS", door_sys());
    // A duplicate shares its open file with the original, and so does the copy the door inherits
    // as descriptors 0 and 1. A non-blocking flag the door left set would therefore show on
    // `held`, which stays open here after the door has gone.
    const int held = ::dup(caller.slave_fd());
    const termios host = caller.settings();
    auto env = environment();
    env["GATKIT_COM1"] = "stdio";
    // Started directly and not through `start`, because the descriptor map is needed: the same
    // `held` becomes both standard input and standard output.
    auto door = past_title(
        std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"}, env, dir.path(),
                                             std::map<int, int>{{0, held}, {1, held}}));
    GetParam().end(caller, *door);
    // Any status but -1 will do, since a normal exit, a lost carrier and a signal need not end
    // with the same one.
    EXPECT_NE(door->wait(5), -1) << door->output();
    EXPECT_EQ(::fcntl(held, F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
    if (GetParam().tty_still_there) {
        termios now{};
        ASSERT_EQ(::tcgetattr(held, &now), 0);
        EXPECT_TRUE(same_settings(now, host));
    }
    ::close(held);
}

INSTANTIATE_TEST_SUITE_P(Door, StdioDoor,
                         ::testing::Values(StdioEnd{"Exitg", [](test::Pty& caller, test::ChildProcess&) { caller.send("q\r"); },
                                                    true},
                                           StdioEnd{"CarrierLost", [](test::Pty& caller, test::ChildProcess&) {
                                                        caller.hang_up();
                                                    }, false},
                                           StdioEnd{"Terminated", [](test::Pty&, test::ChildProcess& door) {
                                                        ::kill(door.pid(), SIGTERM);
                                                    }, true}),
                         [](const auto& info) { return info.param.name; });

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
    // The clock starts before the loss is caused, so the measured second includes the time the
    // door takes to notice it.
    auto lost = std::chrono::steady_clock::now();
    GetParam().lose(caller, *door);
    door->wait(1.0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    EXPECT_FALSE(door->running()) << "still running after " << seconds << " s";
    EXPECT_LT(seconds, 1.0);
    // The checks above do not stop the test. If the door was too slow, this gives it time to
    // finish, so that the file checks below judge a finished exit and not one still under way.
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
    // The node file as another running door would have left it. Its third line, 2, is the number
    // the refusal must name, while `door_sys` describes node 1.
    const std::string held = "12-22-2026\r\n09:58\r\n2\r\n";
    dir.write("EXAMPLE.NET", held);
    dir.write("DOOR.SYS", door_sys());
    auto door = start({"EXAMPLE.CFG"});
    EXPECT_TRUE(caller.wait_for("Node #2 is currently using this door . . .")) << caller.received();
    EXPECT_TRUE(caller.wait_for("Please try again later . . ."));
    EXPECT_NE(door->wait(15), -1);
    // The file belongs to the other node, so the refused door must neither rewrite nor delete it
    // on its way out.
    EXPECT_EQ(dir.read("EXAMPLE.NET"), held);
}

// A SysOp's terminal too small for the local screen is told so once; the
// door goes on for the caller, and the screen is drawn once the terminal is
// large enough.
TEST_F(Door, TooSmallATerminalIsToldSoAndTheCallerPlaysOn) {
    const std::string notice = "This terminal is 40 x 12: the door's local screen needs 80 x 25.";
    test::Pty console;
    console.set_window(40, 12);
    auto door = ExampleDoor::start_at_prompt(console.slave_path());
    caller.send("abc\r");
    ASSERT_TRUE(caller.wait_for("You typed: ABC")) << caller.received();
    // Gives a second notice or a stray drawing time to arrive; without this pause the checks for
    // their absence could pass too early.
    console.drain(0.3);
    const std::string shown = test::without_sequences(console.received());
    EXPECT_NE(shown.find(notice), std::string::npos) << shown;
    // First and last occurrence at the same place means exactly one. Both searches would also
    // agree if the notice were missing, which is why the check before this one is needed.
    EXPECT_EQ(shown.find(notice), shown.rfind(notice)) << "told once: " << shown;
    EXPECT_FALSE(shows(console, "You typed: ABC")) << "no drawing on a terminal that cuts it";
    console.set_window(80, 25);
    caller.send("def\r");
    EXPECT_TRUE(wait_to_show(console, "You typed: DEF")) << test::without_sequences(console.received());
    // ABC was typed while the terminal was too small. Seeing it now shows that the whole screen
    // was drawn after the resize, not just the cells changed by DEF.
    EXPECT_TRUE(shows(console, "You typed: ABC")) << "drawn whole";
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
}

TEST_F(Door, StartsInLocalModeWithoutADropFile) {
    test::Pty console;
    auto door = start({"/LOCAL"}, console.slave_path());
    EXPECT_TRUE(wait_to_show(console, "Press <any key> to continue...")) << door->output();
    EXPECT_TRUE(shows(console, "A door for Local Board"));
    console.send("x");
    EXPECT_TRUE(wait_to_show(console, "Type a word (T for your time, Q to quit):")) << door->output();
    console.send("abc\r");
    EXPECT_TRUE(wait_to_show(console, "You typed: ABC")) << door->output();
    console.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    // In local mode nothing may reach the caller's line, even though the fixture has one ready.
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
    // Must be a fatal check, because `log[0]` is read next. The pattern leaves the date and time
    // open and fixes the rest of the entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(std::regex_match(log[0], std::regex("Example Door GATKIT37 Error 255 at Line 60042 on Node #1 on "
                                                    "[0-9]{2}-[0-9]{2}-[0-9]{4} at [0-9]{2}:[0-9]{2}\\. "
                                                    "Invalid COM port value in DOOR\\.SYS\\.")))
        << log[0];
    // The report is for the SysOp and the log; the caller must not see it.
    EXPECT_EQ(caller.take().find("Please notify"), std::string::npos);
}

// Start-up fails after the caller's line is open, with the SysOp watching: the
// report reaches the SysOp's terminal and the door ends with status 1, not a
// crash in the exit.
TEST_F(Door, FailedStartUpWithASysOpTerminalEndsCleanly) {
    test::Pty console;
    // A directory under the node file's name makes it impossible to create that file, which brings
    // about the failure during start-up.
    fs::create_directory(dir.path() / "EXAMPLE.NET");
    dir.write("DOOR.SYS", door_sys());
    auto door = start({"EXAMPLE.CFG"}, console.slave_path());
    EXPECT_EQ(door->wait(15), 1) << door->output();
    console.drain(0.2);
    EXPECT_TRUE(shows(console, "Error 75 in line 60084.")) << test::without_sequences(console.received());
    EXPECT_TRUE(shows(console, "GK8: Error in")) << test::without_sequences(console.received());
    // The exit path must not take the directory for its own node file and remove it.
    EXPECT_TRUE(fs::is_directory(dir.path() / "EXAMPLE.NET"));
}

// A caller whose terminal speaks UTF-8 sees the box characters of code page
// 437 and types UTF-8; a caller without the setting gets code page 437 as it
// is. The door's configuration asks for UTF-8; GATKIT_CHARSET decides for one
// run.
struct CharsetCase {
    const char* name;
    const char* configured;        // line 5 of the door's configuration
    const char* for_this_run;      // GATKIT_CHARSET, "" for none
    // The expected outcome. GATKIT_CHARSET wins when it is set, so UTF-8 in the configuration with
    // CP437 for the run gives false.
    bool utf8;
};

class Charset : public Door, public ::testing::WithParamInterface<CharsetCase> {};

// Checks the form of the bytes: a lead byte followed by the right number of continuation bytes.
// Raw code page 437 rules fail it: 0xCD announces two bytes, but the next 0xCD is no continuation
// byte.
bool valid_utf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        std::size_t length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 0;
        // Length 0 stands for a byte that cannot start a character. The second test refuses a
        // character cut off at the end and keeps the loop below from reading past the string.
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST_P(Charset, CallerSeesTheBoxCharacters) {
    const CharsetCase& c = GetParam();
    dir.write("EXAMPLE.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n" + std::string(c.configured) + "\r\n");
    dir.write("DOOR.SYS", door_sys());
    auto env = environment();
    // The variable is left out altogether for an empty value, so those cases run on the
    // configuration alone.
    if (*c.for_this_run) env["GATKIT_CHARSET"] = c.for_this_run;
    auto door = std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"}, env,
                                                     dir.path());
    ASSERT_TRUE(caller.wait_for("to continue...")) << door->output() << caller.received();
    const std::string title = caller.take();
    // 0xCD is the double horizontal line in code page 437. In the UTF-8 cases the same rule is
    // looked for as characters on the emulated screen.
    const std::string rule(30, '\xCD');
    if (c.utf8) {
        EXPECT_TRUE(valid_utf8(title)) << title;
        test::TerminalScreen screen;
        screen.feed(title);
        EXPECT_NE(screen.text().find("══════════════════════════════"), std::string::npos) << screen.text();
        EXPECT_NE(screen.text().find("Example Door v1.0"), std::string::npos) << screen.text();
    } else {
        EXPECT_NE(title.find(rule), std::string::npos) << "code page 437 as it is";
    }
    caller.send("x");
    ASSERT_TRUE(caller.wait_for("Type a word")) << caller.received();
    caller.take();
    // In UTF-8 é (which line input ignores, as every character above 127)
    // and a character code page 437 lacks (€), which comes as "?".
    caller.send(c.utf8 ? "a\xc3\xa9\xe2\x82\xac" "b\r" : "ab\r");
    // This wait ends at the words themselves, perhaps before the rest of the line has come. The
    // answer is therefore judged after the door has ended.
    ASSERT_TRUE(caller.wait_for("You typed: ")) << caller.received();
    caller.send("q\r");
    EXPECT_EQ(door->wait(10), 0) << door->output();
    const std::string answer = caller.received().substr(caller.received().find("You typed: "));
    EXPECT_TRUE(answer.starts_with(c.utf8 ? "You typed: A?B\r\n" : "You typed: AB\r\n"))
        << testing::PrintToString(answer);
}

INSTANTIATE_TEST_SUITE_P(Door, Charset,
                         ::testing::Values(CharsetCase{"Cp437", "", "", false},
                                           CharsetCase{"Configured", "UTF-8", "", true},
                                           CharsetCase{"ForThisRun", "", "UTF-8", true},
                                           CharsetCase{"ConfiguredButNotThisRun", "UTF-8", "CP437", false}),
                         [](const auto& info) { return info.param.name; });

// The caller's end of a socket a host accepted and handed to the door.
class SocketCaller {
public:
    // Makes two connected sockets: `caller_` is used here, `door_end` is for the child process. It
    // throws because GoogleTest's fatal assertions cannot be used in a constructor.
    SocketCaller() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) throw std::runtime_error("no socketpair");
        caller_ = pair[0];
        door_end = pair[1];
    }
    ~SocketCaller() {
        hang_up();
        if (door_end >= 0) ::close(door_end);
    }
    // The assertion also fails on a partial write. A failure leaves this function but not the test
    // that called it.
    void send(const std::string& bytes) { ASSERT_EQ(::write(caller_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    bool wait_for(const std::string& text, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (received.find(text) == std::string::npos) {
            // Worked out anew on each turn, so bytes that trickle in cannot stretch the time
            // allowed. It must be checked before `poll`, which takes a negative timeout as waiting
            // without limit.
            int left = static_cast<int>(std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count());
            pollfd p{caller_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
            char buffer[4096];
            ssize_t n = ::read(caller_, buffer, sizeof buffer);
            // Zero means the other end has closed and a negative value is an error; in both cases
            // no more text can be expected.
            if (n <= 0) return false;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    void hang_up() {
        if (caller_ >= 0) ::close(caller_);
        // Marks the socket as closed, so the destructor's second call does nothing. Closing the
        // same number again could hit a descriptor opened since.
        caller_ = -1;
    }

    int door_end = -1;
    std::string received;

private:
    int caller_ = -1;
};

// A host of today: DOOR32.SYS with LF line ends naming comm type 2 and the
// socket's descriptor; the caller's telnet client negotiates as it connects.
TEST_F(Door, RunsAsADoor32SocketDoor) {
    const std::string door32 = "2\n3\n38400\nMystic BBS 1.12\n7\nJohn Doe\nJD\n100\n30\n1\n1\n";
    // The board's name holds a 255 (a no-break space in code page 437).
    dir.write("EXAMPLE.CFG", "door32.sys\r\nThe Test\xff" "Board\r\nSam\r\nSysop\r\n");
    dir.write("door32.sys", door32);
    SocketCaller peer;
    auto env = environment();
    // Without this setting the line comes from the drop file, whose second line names descriptor
    // 3. The map below puts the socket there.
    env.erase("GATKIT_COM1");
    auto door = std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"}, env,
                                                     dir.path(), std::map<int, int>{{3, peer.door_end}});
    // The length is given because the bytes include zeros, where a string built from the literal
    // alone would stop.
    peer.send(std::string("\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0\xff\xfd\x01\xff\xfb\x03", 18));
    ASSERT_TRUE(peer.wait_for("to continue...")) << door->output() << peer.received;
    // In telnet 255 introduces a command, so a 255 that is data has to be sent twice. The single
    // one in the board's name must arrive as a pair.
    EXPECT_NE(peer.received.find("A door for The Test\xff\xff" "Board"), std::string::npos) << "255 doubled";
    peer.send("x");
    ASSERT_TRUE(peer.wait_for("Type a word")) << testing::PrintToString(peer.received);
    EXPECT_NE(peer.received.find("Hello, John!"), std::string::npos);
    // Emptied so that the searches below can match only what the door sends from here on.
    peer.received.clear();
    // A line typed with negotiation in the middle and the client's CR NUL.
    peer.send(std::string("h\xff\xfb\x18i\r\0", 7));
    ASSERT_TRUE(peer.wait_for("You typed: HI\r\n")) << testing::PrintToString(peer.received);
    // The negotiation between h and i must leave no trace in the echo.
    EXPECT_NE(peer.received.find(echoed("hi\r")), std::string::npos) << testing::PrintToString(peer.received);

    auto written = fs::last_write_time(dir.path() / "door32.sys");
    auto closed = std::chrono::steady_clock::now();
    peer.hang_up();
    door->wait(1.0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
    EXPECT_FALSE(door->running()) << "still running after " << seconds << " s";
    door->wait(5);
    EXPECT_GT(fs::last_write_time(dir.path() / "door32.sys"), written);
    // The first 32 bytes cover five whole lines and four letters of the sixth. Later values may
    // change when the door writes the file back, so for them only the number of lines is checked.
    EXPECT_EQ(dir.read("door32.sys").substr(0, 32), door32.substr(0, 32)) << dir.read("door32.sys");
    EXPECT_EQ(lines_of(dir.read("door32.sys")).size(), 11u);
    EXPECT_EQ(dir.read("door32.sys").find('\r'), std::string::npos) << "LF line ends kept";
}

}  // namespace
