// ZILCHO set up under two Linux hosts as the SysOp's guide shows it, each
// host scripted as it behaves: the drop files it writes (names, line ends and
// values as it writes them), how it starts the door (a start script with the
// host's arguments) and how it hands over the caller.
//   ENiGMA½: the door on a pty as its standard input and output, with
//   DOOR.SYS or DORINFO1.DEF; or, for a socket door, a TCP port on the
//   loopback that the door connects to, named on its command line, with
//   DOOR32.SYS saying comm type 2 and handle -1. The door's output is read in
//   pieces of at most 4095 bytes, each decoded on its own.
//   WWIV: its STDIO mode, the door on a pty that passes the caller's telnet
//   Enter on as CR NUL, with CHAIN.TXT; its plain mode, the caller's socket
//   handed over, its number on the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "zilcho_caller.h"

namespace {

namespace fs = std::filesystem;

// The caller's end of a socket as the host relays it: what the door sends is
// read in pieces of at most 4095 bytes and each piece is shown on its own;
// the caller types as a telnet client does.
class SocketCaller {
public:
    explicit SocketCaller(int fd) : fd_(fd) {}
    ~SocketCaller() { hang_up(); }
    SocketCaller(const SocketCaller&) = delete;
    SocketCaller& operator=(const SocketCaller&) = delete;

    void type(const std::string& keys) {
        ASSERT_EQ(::write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    bool wait_for_text(int row, int col, const std::string& text, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (screen_.text_at(row, col, cells(text)) != text) {
            if (std::chrono::steady_clock::now() > deadline || !read_piece()) return false;
        }
        return true;
    }

    void hang_up() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    const test::TerminalScreen& screen() const { return screen_; }
    const std::string& bytes() const { return bytes_; }

private:
    static int cells(const std::string& text) {
        int count = 0;
        for (char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
        return count;
    }

    // False once the door has closed its end.
    bool read_piece() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) return true;
        char piece[4095];
        ssize_t n = ::read(fd_, piece, sizeof piece);
        if (n <= 0) return false;
        bytes_.append(piece, static_cast<std::size_t>(n));
        screen_.feed(std::string_view(piece, static_cast<std::size_t>(n)));
        return true;
    }

    int fd_;
    test::TerminalScreen screen_{test::TerminalScreen::Encoding::cp437};
    std::string bytes_;
};

// The lines joined with the line end.
std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// DOOR.SYS as ENiGMA½ writes it: CR LF, 57600 bps on COM1:, the time left
// in seconds and minutes, the event time 00:05 on line 37.
std::string enigma_door_sys() {
    return joined({"COM1:", "57600", "8", "1", "57600", "Y", "Y", "Y", "Y", "John Doe", "Springfield",
                   "123-456-7890", "123-456-7890", "NOPE", "30", "12", "12/20/26", "15360", "256", "GR", "25", "N",
                   "1,2,3,4,5,6,7", "1", "01/01/99", "7", "Z", "0", "0", "0", "999999", "01/01/70", "X:\\MAIN\\",
                   "X:\\GEN\\", "sysop", "jdoe", "00:05", "Y", "Y", "Y", "7", "256", "07/07/90", "10:00", "10:00",
                   "9999", "0", "0", "0", "None", "0", "0"},
                  "\r\n");
}

// DORINFO1.DEF as ENiGMA½ writes it: the rate alone on line 5, 2 for ANSI
// colour on line 10.
std::string enigma_dorinfo() {
    return joined({"The Test Board", "sysop", "sysop", "COM1", "57600", "0", "John", "Doe", "Springfield", "2", "30",
                   "546", "-1"},
                  "\r\n");
}

// door32.sys as ENiGMA½ writes it: comm type 2 (telnet) and handle -1, as it
// hands no socket over.
std::string enigma_door32() {
    return joined({"2", "-1", "115200", "The Test Board", "1", "John Doe", "jdoe", "30", "546", "1", "1"}, "\r\n");
}

// CHAIN.TXT as WWIV writes it on Linux: LF line ends but for the caller's
// rate on line 20, which ends in CR LF; seconds left on line 16 and seconds
// on the system so far on line 25.
std::string wwiv_chain_txt() {
    return joined({"1", "JDOE", "John Doe", "", "30", "M", "      0.00", "12/20/26", "80", "25", "50", "0", "0", "1",
                   "1", "    1800.00", "/wwiv/gfiles/", "/wwiv/data/", "261220.log"},
                  "\n") +
           "38400\r\n" +
           joined({"1", "The Test Board", "Sam Sysop", "36000", "554", "0", "0", "0", "0", "8N1", "38400", "0", "N",
                   "N", "N", "0", "0"},
                  "\n");
}

class HostSetup : public test::Zilcho {
protected:
    // The guide's start script for the door in its directory: the host's
    // arguments are the node and the directory of its drop file, `line` the
    // caller's line the script sets.
    void write_start_script(const std::string& line) {
        dir.write("start.sh", "#!/bin/sh\n"
                              "export NODE=\"$1\" DIRECTORY=\"$2\" LIB=" + (dir.path() / "LIB").string() +
                                  " GATKIT_COM1=" + line + " GATKIT_CONSOLE=none\n"
                              "cd " + dir.path().string() + " && exec " + ZILCHO_PROGRAM + " ZILCHO.CFG\n");
        fs::permissions(dir.path() / "start.sh", fs::perms::owner_all);
    }

    // The door's configuration, its first line the drop file in the
    // directory the host names.
    void configure(const std::string& drop_file) {
        dir.write("ZILCHO.CFG", "%DIRECTORY%/" + drop_file + "\r\nThe Test Board\r\nSam\r\nSysop\r\n");
    }

    // ENiGMA's {dropFileDir} (with a / at its end), WWIV's %I.
    std::string enigma_drop_dir() const { return (dir.path() / "drop" / "node1").string() + "/"; }
    std::string wwiv_temp_dir() const { return (dir.path() / "e" / "1" / "temp").string(); }

    // The host runs the start script with its arguments, the descriptors it
    // hands over, and an environment of its own (the door's console socket
    // kept in the test's directory, away from other tests' doors).
    void run_start_script(const std::vector<std::string>& args, const std::map<int, int>& handed) {
        std::vector<std::string> all = {"start.sh"};
        all.insert(all.end(), args.begin(), args.end());
        const std::map<std::string, std::string> host = {{"PATH", "/usr/bin:/bin"},
                                                         {"GATKIT_CONSOLE_DIR", (dir.path() / "run").string()}};
        door = std::make_unique<test::ChildProcess>("/bin/sh", all, host, dir.path(), handed);
    }

    // A door that ended as it should: nothing on its standard error, nothing
    // in the error log.
    void expect_a_clean_end() {
        EXPECT_EQ(door->output(), "");
        EXPECT_FALSE(fs::exists(dir.path() / "LIB" / "GKERROR.LOG")) << dir.read("LIB/GKERROR.LOG");
    }

    // A stdio door on the caller's pty, as its standard input and output.
    void start_on_pty(const std::vector<std::string>& args) {
        run_start_script(args, {{0, caller->line_fd()}, {1, caller->line_fd()}});
    }

    void wait_to_show(const std::string& text) {
        EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) { return showing_anywhere(text); }))
            << text << "\n" << shown();
    }

    // Through the title, the welcome and the menu's EXIT: the door ends as a
    // door should, for a caller whose Enter is `enter`, in colour or plain.
    // The welcome waits for a key of its own after the Enter.
    void play_to_exit_on_pty(const std::string& enter, bool colour = true) {
        wait_to_show("Press <ENTER> to continue <E> to end...");
        if (colour) EXPECT_EQ(screen().text_at(1, 1, 3), "╔══") << "the title begins at the top\n" << shown();
        caller->type(enter);
        wait_to_show("Press <any key> to continue...");
        caller->settle(0.5);
        EXPECT_FALSE(showing_anywhere("What is your choice ?")) << "a byte of the Enter was taken as a key\n" << shown();
        caller->type(" ");
        wait_to_show("What is your choice ? ");
        caller->type("4" + enter);
        EXPECT_EQ(door->wait(15), 0) << shown();
        expect_a_clean_end();
    }

    static void play_to_exit_on_socket(SocketCaller& caller, test::ChildProcess& door) {
        ASSERT_TRUE(caller.wait_for_text(22, 21, "Press <ENTER> to continue <E> to end..."))
            << caller.screen().dump() << door.output();
        EXPECT_EQ(caller.screen().text_at(1, 1, 3), "╔══") << caller.screen().dump();
        caller.type(std::string("\r\0", 2));
        ASSERT_TRUE(caller.wait_for_text(22, 26, "Press <any key> to continue...")) << caller.screen().dump();
        caller.type(" ");
        ASSERT_TRUE(caller.wait_for_text(16, 21, "What is your choice ? ")) << caller.screen().dump();
        caller.type(std::string("4\r\0", 3));
        EXPECT_EQ(door.wait(15), 0) << caller.screen().dump() << door.output();
    }
};

struct EnigmaStdio {
    const char* name;
    const char* drop_file;
    std::string (*contents)();
    bool colour;  // DORINFO's 2 for ANSI colour is a caller without graphics
};

class EnigmaStdioDoor : public HostSetup, public ::testing::WithParamInterface<EnigmaStdio> {};

// abracadabra with io: stdio and encoding: cp437: the door on a pty in its
// normal mode, the drop file in the node's drop directory.
TEST_P(EnigmaStdioDoor, PlaysAndEnds) {
    const EnigmaStdio& c = GetParam();
    dir.write("drop/node1/" + std::string(c.drop_file), c.contents());
    configure(c.drop_file);
    write_start_script("stdio");
    start_on_pty({"1", enigma_drop_dir()});
    play_to_exit_on_pty("\r", c.colour);
    EXPECT_NE(dir.read("drop/node1/" + std::string(c.drop_file)).find("John"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(HostSetup, EnigmaStdioDoor,
                         ::testing::Values(EnigmaStdio{"DoorSys", "DOOR.SYS", enigma_door_sys, true},
                                           EnigmaStdio{"Dorinfo", "DORINFO1.DEF", enigma_dorinfo, false}),
                         [](const auto& info) { return info.param.name; });

// abracadabra with io: socket: ENiGMA½ listens on a port of its own, names it
// on the door's command line ({srvPort}) and writes door32.sys with handle
// -1; the start script makes the port the door's line.
class EnigmaSocketDoor : public HostSetup {
protected:
    // The door started and connected; its connection as ENiGMA½ accepted it.
    std::unique_ptr<SocketCaller> start_connected() {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener, 1), 0);
        EXPECT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        dir.write("drop/node1/door32.sys", enigma_door32());
        configure("door32.sys");
        write_start_script("tcp:127.0.0.1:$3");
        // The door's pty is the host's too, though the caller is on the socket.
        start_on_pty({"1", enigma_drop_dir(), std::to_string(ntohs(address.sin_port))});
        pollfd p{listener, POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 10000), 1) << door->output();
        auto connection = std::make_unique<SocketCaller>(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        ::close(listener);
        return connection;
    }
};

TEST_F(EnigmaSocketDoor, ConnectsToThePortItIsGiven) {
    auto connection = start_connected();
    play_to_exit_on_socket(*connection, *door);
    expect_a_clean_end();
    EXPECT_EQ(dir.read("drop/node1/door32.sys").substr(0, 7), "2\r\n-1\r\n");
}

// The host closing the connection (its caller gone) is a lost carrier: the
// door ends at once and writes its drop file back.
TEST_F(EnigmaSocketDoor, ClosingTheConnectionIsALostCarrier) {
    auto connection = start_connected();
    ASSERT_TRUE(connection->wait_for_text(22, 21, "Press <ENTER> to continue <E> to end..."))
        << connection->screen().dump() << door->output();
    const auto written = fs::last_write_time(dir.path() / "drop" / "node1" / "door32.sys");
    connection->hang_up();
    EXPECT_EQ(door->wait(5), 1) << door->output();
    EXPECT_GT(fs::last_write_time(dir.path() / "drop" / "node1" / "door32.sys"), written);
}

// STDIO mode: WWIV runs the door on a pty it relays the caller's telnet
// bytes to, CR NUL for Enter included, after its own "Please wait...".
TEST_F(HostSetup, WwivStdioDoorOnAPtyWithChainTxt) {
    dir.write("e/1/temp/chain.txt", wwiv_chain_txt());
    configure("CHAIN.TXT");
    write_start_script("stdio");
    const std::string wait = "Please wait...\r\n\r\n\r\n\r\n";
    ASSERT_EQ(::write(caller->line_fd(), wait.data(), wait.size()), static_cast<ssize_t>(wait.size()));
    start_on_pty({"1", wwiv_temp_dir()});
    const std::string enter("\r\0", 2);
    play_to_exit_on_pty(enter);
    // Written back with CR LF throughout, as mixed line ends are.
    std::string written = dir.read("e/1/temp/chain.txt");
    EXPECT_NE(written.find("John Doe\r\n"), std::string::npos) << written;
    for (std::size_t at; (at = written.find("\r\n")) != std::string::npos;) written.erase(at, 2);
    EXPECT_EQ(written.find('\n'), std::string::npos);
}

// The question after a round, asked with a single key, waits for the
// caller: the NUL of the last answer's Enter is not that key.
TEST_F(HostSetup, WwivStdioDoorWaitsForTheAnswerAfterARound) {
    dir.write("e/1/temp/chain.txt", wwiv_chain_txt());
    configure("CHAIN.TXT");
    write_start_script("stdio");
    start_on_pty({"1", wwiv_temp_dir()});
    const std::string enter("\r\0", 2);
    expect_at(22, 21, "Press <ENTER> to continue <E> to end...");
    caller->type(enter);
    past_welcome();
    at_menu();
    caller->type("3" + enter);
    ASSERT_GT(solve_round(enter), 0);
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) { return showing_anywhere("play again"); }))
        << shown();
    caller->settle(0.5);
    const std::size_t asked = caller->bytes().size();
    caller->settle(0.5);
    EXPECT_EQ(caller->bytes().size(), asked) << "the door went on without an answer\n" << shown();
    caller->hang_up();
    EXPECT_EQ(door->wait(5), 1) << "a lost carrier";
}

// Plain mode: the caller's socket handed over, its number on the command
// line (%H), DOOR.SYS as the drop file.
TEST_F(HostSetup, WwivPlainDoorOnTheCallersSocket) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::string drop = test::door_sys();
    for (std::size_t at; (at = drop.find("\r\n")) != std::string::npos;) drop.replace(at, 2, "\n");
    dir.write("e/1/temp/door.sys", drop);
    configure("DOOR.SYS");
    write_start_script("fd:$3");
    run_start_script({"1", wwiv_temp_dir(), "7"}, {{7, pair[1]}});
    ::close(pair[1]);
    SocketCaller connection(pair[0]);
    // The caller's telnet client negotiates as it connects.
    connection.type(std::string("\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0\xff\xfd\x01", 15));
    play_to_exit_on_socket(connection, *door);
    expect_a_clean_end();
}

}  // namespace
