// A caller whose line stalls (a socket that stops reading for 8 seconds, then
// reads again) wherever the door waits, and a caller who hangs up or a BBS
// that ends the door while it waits: the door goes on or ends as it should,
// the caller gets every line once and in order, the drop file goes back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string door_sys() {
    const char* lines[] = {"COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "",
                           "", "100", "1", "12-01-26", "3600", "60", "GR"};
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The caller's end of a socket whose door end takes only a few kilobytes
// before a send must wait.
class SocketCaller {
public:
    SocketCaller() {
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_);
        int small = 4096;
        ::setsockopt(fds_[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    }
    ~SocketCaller() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    int door_end() const { return fds_[1]; }
    void close_door_end() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }

    // Reads until the text has come or `seconds` have passed.
    bool read_until(const std::string& text, double seconds) {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (received.find(text) == std::string::npos) {
            if (Clock::now() > deadline) return false;
            pollfd p{fds_[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n <= 0) return received.find(text) != std::string::npos;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Reads until the door's end is closed.
    void read_to_end(double seconds) { read_until(std::string(1, '\0'), seconds); }

    void send(const std::string& bytes) { (void)::send(fds_[0], bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void hang_up() {
        ::close(fds_[0]);
        fds_[0] = -1;
    }

    std::string received;

private:
    int fds_[2] = {-1, -1};
};

class StalledCaller : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("POLL.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n");
        dir.write("DOOR.SYS", door_sys());
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
        written = fs::last_write_time(dir.path() / "DOOR.SYS");
    }

    void start(const std::string& mode) {
        door = std::make_unique<test::ChildProcess>(
            POLL_DOOR, std::vector<std::string>{"POLL.CFG"},
            std::map<std::string, std::string>{{"LIB", (dir.path() / "LIB").string()},
                                               {"PATH", "/usr/bin:/bin"},
                                               {"GATKIT_COM1", "fd:3"},
                                               {"POLL_MODE", mode},
                                               {"GATKIT_CONSOLE", "none"},
                                               {"GATKIT_CONSOLE_DIR", (dir.path() / "run").string()}},
            dir.path(), std::map<int, int>{{3, caller.door_end()}});
        caller.close_door_end();
    }

    // The first line of the block has come: the caller stops reading.
    void stall_for(double seconds) {
        ASSERT_TRUE(caller.read_until("line 001", 10)) << door->output();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    void expect_every_line_once_in_order() {
        std::size_t at = 0;
        for (int n = 1; n <= 150; ++n) {
            char text[16];
            std::snprintf(text, sizeof text, "line %03d ", n);
            std::size_t found = caller.received.find(text, at);
            ASSERT_NE(found, std::string::npos) << text;
            EXPECT_EQ(caller.received.find(text, found + 1), std::string::npos) << text << " came twice";
            at = found;
        }
    }

    void expect_drop_file_back() {
        EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
        EXPECT_FALSE(fs::exists(dir.path() / "POLL.NET"));
    }

    test::TempDir dir;
    SocketCaller caller;
    std::unique_ptr<test::ChildProcess> door;
    fs::file_time_type written;
};

struct StallCase {
    const char* name;
    const char* mode;
    const char* prompt;  // what the door waits at after the block, and the answer
    const char* answer;
};

class StallWhereTheDoorWaits : public StalledCaller, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallWhereTheDoorWaits, DoorGoesOnAndTheCallerGetsEverythingOnce) {
    const StallCase& c = GetParam();
    start(c.mode);
    stall_for(8);
    if (*c.prompt) {
        ASSERT_TRUE(caller.read_until(c.prompt, 10)) << door->output() << caller.received;
        caller.send(c.answer);
    }
    caller.read_to_end(25);
    EXPECT_EQ(door->wait(5), 0) << door->output();
    EXPECT_NE(caller.received.find("reloads"), std::string::npos);
    expect_every_line_once_in_order();
    EXPECT_NE(caller.received.find("the end"), std::string::npos);
    EXPECT_EQ(caller.received.find("Program failure"), std::string::npos) << caller.received;
    expect_drop_file_back();
}

INSTANTIATE_TEST_SUITE_P(StalledCaller, StallWhereTheDoorWaits,
                         ::testing::Values(StallCase{"Pause", "pause", "", ""},
                                           StallCase{"InputWait", "input", "Type: ", "hi\r"},
                                           StallCase{"InkeyLoop", "inkey", "(y/n) ? ", "y"},
                                           StallCase{"ClosingScreen", "closing", "", ""}),
                         [](const auto& info) { return info.param.name; });

// Ending the door while it waits: at once, through the carrier-loss path.
TEST_F(StalledCaller, LineHangingUpDuringAPauseEndsTheDoorAtOnce) {
    start("long-pause");
    ASSERT_TRUE(caller.read_until("pausing", 10)) << door->output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto lost = Clock::now();
    caller.hang_up();
    door->wait(2);
    EXPECT_FALSE(door->running());
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - lost).count(), 1.5);
    expect_drop_file_back();
}

TEST_F(StalledCaller, TerminateSignalWhileAStalledSendIsRetriedEndsTheDoor) {
    start("pause");
    stall_for(4);  // the send has failed once and is being retried
    auto signalled = Clock::now();
    ::kill(door->pid(), SIGTERM);
    int status = door->wait(5);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - signalled).count(), 4.0);
    EXPECT_EQ(status, 1) << door->output();  // ended by the carrier-loss exit, not by a crash
    expect_drop_file_back();
}

TEST_F(StalledCaller, HangupSignalDuringStartupsLockRetriesEndsTheDoor) {
    dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");  // multi-node
    int held = ::open((dir.path() / "POLL.NET.LCK").c_str(), O_RDWR | O_CREAT, 0644);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &whole), 0);  // another node holds the node file
    start("pause");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(door->running()) << door->output();
    auto signalled = Clock::now();
    ::kill(door->pid(), SIGHUP);
    EXPECT_EQ(door->wait(3), 1) << door->output();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - signalled).count(), 1.0);
    ::close(held);
}

}  // namespace
