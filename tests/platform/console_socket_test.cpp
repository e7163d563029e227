// The console offered on a socket, from the door's side: who may connect,
// what an attaching console is sent, whose keys count, and that a console
// never holds the door up.
#include "platform/console_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "comm/caller_output.h"
#include "platform/console.h"
#include "platform/line.h"
#include "platform/screen.h"
#include "platform/wait.h"
#include "support/pty.h"
#include "support/temp_dir.h"
#include "support/terminal_screen.h"

namespace {

using namespace gk::platform;
namespace fs = std::filesystem;

sockaddr_un address_of(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

constexpr char kNoRequest = 0;

// A console as gatkit-console is one: a connection that sends its request.
struct Client {
    Client(const std::string& path, char request) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = address_of(path);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (connected && request != kNoRequest) send(std::string(1, request));
    }
    ~Client() { ::close(fd); }
    void send(const std::string& bytes) const { ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What arrives while the door is served, until a quiet spell; false at
    // the end of the connection.
    bool receive(double quiet_seconds = 0.2) {
        for (;;) {
            serve_door(0.02);
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quiet_seconds * 1000)) <= 0) return true;
            char bytes[65536];
            ssize_t n = ::read(fd, bytes, sizeof bytes);
            if (n <= 0) return false;
            got.append(bytes, static_cast<std::size_t>(n));
        }
    }
    static void serve_door(double seconds) { wait_for_local_key(seconds); }

    int fd = -1;
    bool connected = false;
    std::string got;
};

// A row as the console's terminal shows it, without the blanks after it.
std::string row_of(const test::TerminalScreen& shown, int row) {
    std::string text = shown.row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class ConsoleSocket : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("GATKIT_CONSOLE_DIR", run_dir.c_str(), 1);
        local_screen().reset();
    }
    void TearDown() override {
        withdraw_console_socket();
        ::unsetenv("GATKIT_CONSOLE_DIR");
    }
    std::string offer() {
        return offer_console_socket("3", "TESTDOOR.", [] { return std::string("3\tTESTDOOR\tJOHN DOE\t42"); });
    }

    // Another door's socket on the path, listening.
    int another_door_listening() const {
        fs::create_directories(run_dir);
        ::chmod(run_dir.c_str(), 0700);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = address_of(path);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 1), 0);
        return fd;
    }

    test::TempDir dir;
    std::string run_dir = (dir.path() / "run").string();
    std::string path = run_dir + "/node3-TESTDOOR.sock";
};

TEST_F(ConsoleSocket, IsOwnerOnlyInAnOwnerOnlyDirectoryAndGoneWhenWithdrawn) {
    ASSERT_EQ(offer(), "");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::stat(run_dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    withdraw_console_socket();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ConsoleSocket, AnotherUserIsTurnedAway) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(offer(), "");
    // The directory lets the other user reach the socket, so that the
    // socket's own guards are what turns it away.
    ::chmod(run_dir.c_str(), 0755);
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        Client client(path, 'L');
        // Refused at connect by the mode, or closed at once without a word.
        char byte;
        ::_exit(!client.connected || ::read(client.fd, &byte, 1) <= 0 ? 0 : 1);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = -1;
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        Client::serve_door(0.02);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user was answered";
}

TEST_F(ConsoleSocket, AListingGetsTheDescriptionAndTheEnd) {
    ASSERT_EQ(offer(), "");
    Client client(path, 'L');
    ASSERT_TRUE(client.connected);
    EXPECT_FALSE(client.receive());
    EXPECT_EQ(client.got, "3\tTESTDOOR\tJOHN DOE\t42\n");
}

TEST_F(ConsoleSocket, AStaleSocketIsTakenOverALiveOneNever) {
    int other = another_door_listening();
    EXPECT_NE(offer(), "") << "a live door's socket taken";
    EXPECT_TRUE(fs::exists(path));
    ::close(other);  // that door died; its socket stays behind
    EXPECT_EQ(offer(), "");
    Client client(path, 'L');
    EXPECT_FALSE(client.receive());
    EXPECT_EQ(client.got, "3\tTESTDOOR\tJOHN DOE\t42\n");
}

// Start-up's offer waits for the door's first wait or its first output, so
// that the caller's first screen does not wait for it; then it is made once.
TEST_F(ConsoleSocket, StartUpsOfferIsMadeAtTheFirstWait) {
    offer_console_socket_later("3", "TESTDOOR.", [] { return std::string("3\tTESTDOOR\tJOHN DOE\t42"); });
    EXPECT_FALSE(fs::exists(path)) << "offered before the door waited or wrote";
    wait_for_local_key(0);
    ASSERT_TRUE(fs::exists(path));
    Client client(path, 'L');
    EXPECT_FALSE(client.receive());
    EXPECT_EQ(client.got, "3\tTESTDOOR\tJOHN DOE\t42\n");
}

TEST_F(ConsoleSocket, StartUpsOfferIsMadeOnceALongOutputHasBegunToGoOut) {
    test::Pty caller;
    ::setenv("GATKIT_COM1", caller.slave_path().c_str(), 1);
    set_caller_line(open_line("COM1:"));
    offer_console_socket_later("3", "TESTDOOR.", [] { return std::string("3\tTESTDOOR"); });
    const std::string line(60, 'x');
    gk::send_to_caller(line);
    EXPECT_FALSE(fs::exists(path)) << "offered before any output went out";
    for (int lines = 1; lines < 1000 && !caller.wait_for("x", 0.001); ++lines) gk::send_to_caller(line);
    ASSERT_TRUE(caller.wait_for("x", 0)) << "the line sent nothing";
    EXPECT_TRUE(fs::exists(path)) << "not offered once output went out";
    set_caller_line(nullptr);
    ::unsetenv("GATKIT_COM1");
}

TEST_F(ConsoleSocket, StartUpsOfferThatFailsIsReportedOnStandardErrorAndNotMadeAgain) {
    int other = another_door_listening();
    offer_console_socket_later("3", "TESTDOOR.", [] { return std::string("3\tTESTDOOR"); });
    ::testing::internal::CaptureStderr();
    make_kept_console_socket_offer();
    make_kept_console_socket_offer();
    ::close(other);
    wait_for_local_key(0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "The SysOp's console socket is not offered: " + path + " is offered by a door that is running\n");
}

TEST_F(ConsoleSocket, StartUpsOfferIsDroppedWhenTheDoorEndsBeforeMakingIt) {
    offer_console_socket_later("3", "TESTDOOR.", [] { return std::string("3\tTESTDOOR"); });
    withdraw_console_socket();
    wait_for_local_key(0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ConsoleSocket, NoneOffersNothing) {
    ::setenv("GATKIT_CONSOLE_DIR", "none", 1);
    EXPECT_EQ(offer(), "");
    EXPECT_FALSE(fs::exists(run_dir));
}

TEST_F(ConsoleSocket, AConsoleAttachingMidCallGetsTheWholeScreenThenTheChanges) {
    ASSERT_EQ(offer(), "");
    local_screen().write("\x1b[2;5HFirst line\x1b[24;1H\x1b[0;30;47m JOHN DOE  Time Left: 42 ");
    flush_console();  // drawn before the console came
    Client client(path, 'A');
    ASSERT_TRUE(client.receive());
    std::string description = "3\tTESTDOOR\tJOHN DOE\t42\n";
    ASSERT_EQ(client.got.substr(0, description.size()), description);
    test::TerminalScreen shown;
    shown.feed(client.got.substr(description.size()));
    EXPECT_EQ(row_of(shown, 2), "    First line");
    EXPECT_EQ(row_of(shown, 24), " JOHN DOE  Time Left: 42");
    client.got.clear();
    local_screen().write("\x1b[3;1HSecond");
    ASSERT_TRUE(client.receive());
    shown.feed(client.got);
    EXPECT_EQ(row_of(shown, 3), "Second");
    EXPECT_LT(client.got.size(), 40u) << "only the change is sent";
}

TEST_F(ConsoleSocket, OnlyTheConsoleAttachedFirstTypes) {
    ASSERT_EQ(offer(), "");
    // A connection that has not asked for anything yet is no console.
    Client unasked(path, kNoRequest);
    Client first(path, 'A'), second(path, 'A');
    ASSERT_TRUE(first.receive() && second.receive());
    second.send("w");
    first.send(std::string("x\0D", 3));  // x, then F10
    first.receive();
    EXPECT_EQ(poll_local_key(), "x");
    EXPECT_EQ(poll_local_key(), std::string("\0D", 2));
    EXPECT_EQ(poll_local_key(), "");
    ::shutdown(first.fd, SHUT_RDWR);
    second.receive();
    second.send("y");
    second.receive();
    EXPECT_EQ(poll_local_key(), "y") << "the next console types once the first is gone";
}

TEST_F(ConsoleSocket, AConsoleThatStopsReadingIsDroppedAndTheOthersGoOn) {
    ASSERT_EQ(offer(), "");
    Client stalled(path, 'A'), reading(path, 'A');
    ASSERT_TRUE(stalled.receive() && reading.receive());
    // Every cell changes each time: far more than the socket and the
    // backlog hold, for a console that reads nothing.
    for (int round = 0; round < 400; ++round) {
        char fill = static_cast<char>('A' + round % 26);
        for (int row = 1; row <= 23; ++row) local_screen().write("\x1b[" + std::to_string(row) + ";1H" + std::string(80, fill));
        flush_console();
        if (round % 20 == 0) {
            ASSERT_TRUE(reading.receive(0.001));
        }
    }
    ASSERT_TRUE(reading.receive());
    std::string left;
    char bytes[65536];
    ssize_t n;
    while ((n = ::read(stalled.fd, bytes, sizeof bytes)) > 0) left.append(bytes, static_cast<std::size_t>(n));
    EXPECT_EQ(n, 0) << "the stalled console was let go";
    test::TerminalScreen shown;
    shown.feed(reading.got.substr(reading.got.find('\n') + 1));
    EXPECT_EQ(shown.row(1), std::string(80, 'A' + 399 % 26)) << "the reading console is up to date";
}

}  // namespace
