// The caller's line over a pty, a socket and an inherited descriptor.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "base/error.h"
#include "platform/held_input.h"
#include "platform/line.h"
#include "platform/wait.h"

namespace {

using gk::platform::Line;
using gk::platform::open_line;

// Reads what is waiting at `fd` until nothing more comes for a moment.
std::string drain(int fd) {
    std::string got;
    char buffer[65536];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// Reads everything that arrives at `fd` on a thread of its own, like a caller
// who keeps up.
class Drainer {
public:
    explicit Drainer(int fd) : thread_([this, fd] {
        char buffer[65536];
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            std::lock_guard lock(mutex_);
            got_.append(buffer, static_cast<std::size_t>(n));
        }
    }) {}
    ~Drainer() { stop(); }
    std::string stop() {
        ::poll(nullptr, 0, 100);
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return got_;
    }

private:
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::string got_;
    std::thread thread_;
};

struct AfterFlood {
    int most_held = 0;
    bool key_read = false;
};

// A caller who sends a few megabytes as fast as the line takes them and,
// once the door has read or dropped all of it, a carriage return; the door
// reads one byte at a time as its wait does. A key sent while the door still
// holds a full type-ahead may be dropped, so the door is caught up only when
// two looks 50 ms apart find nothing waiting.
AfterFlood flood_then_key(int caller_end, Line& line) {
    std::atomic<bool> flooded = false, caught_up = false;
    std::thread caller([&] {
        std::string flood(65536, 'x');
        for (int i = 0; i < 64; ++i)
            for (std::size_t sent = 0; sent < flood.size();) {
                ssize_t n = ::write(caller_end, flood.data() + sent, flood.size() - sent);
                if (n <= 0) return;
                sent += static_cast<std::size_t>(n);
            }
        flooded = true;
        while (!caught_up) ::poll(nullptr, 0, 1);
        (void)::write(caller_end, "\r", 1);
    });
    AfterFlood seen;
    int empty_looks = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen.key_read && std::chrono::steady_clock::now() < deadline) {
        int waiting = line.waiting();
        empty_looks = flooded && waiting == 0 ? empty_looks + 1 : 0;
        caught_up = caught_up || empty_looks >= 2;
        if (waiting == 0) ::poll(nullptr, 0, flooded ? 50 : 1);
        seen.most_held = std::max(seen.most_held, line.taken());
        seen.key_read = line.read_byte() == '\r';
    }
    caught_up = true;
    caller.join();
    return seen;
}

int16_t error_of(auto&& step) {
    try {
        step();
    } catch (const gk::KitError& e) {
        return e.number;
    }
    return 0;
}

class PtyLine : public ::testing::Test {
protected:
    void SetUp() override {
        int slave = -1;
        char name[128];
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
        ::setenv("GATKIT_COM1", name, 1);
        line = open_line("COM1:2400,N,8,1,CS,DS,CD");
    }
    void TearDown() override {
        line.reset();
        if (master >= 0) ::close(master);
        ::unsetenv("GATKIT_COM1");
    }
    int master = -1;
    std::unique_ptr<Line> line;
};

TEST_F(PtyLine, GatheredBytesArriveOnFlushUnchanged) {
    line->write("\x1b[0;1;33;40mHello");
    line->write(std::string("\xb0\xb1\xb2\r\n", 5));
    EXPECT_EQ(drain(master), "") << "nothing goes out before the flush";
    line->flush();
    EXPECT_EQ(drain(master), std::string("\x1b[0;1;33;40mHello\xb0\xb1\xb2\r\n"));
}

TEST_F(PtyLine, MuchGatheredIsSentWithoutFlush) {
    Drainer caller(master);
    std::string block(70000, 'x');
    line->write(block);
    line->write("y");
    EXPECT_EQ(caller.stop(), block);
}

TEST_F(PtyLine, ReadsWhatTheCallerTypes) {
    EXPECT_EQ(line->waiting(), 0);
    EXPECT_EQ(line->read_byte(), -1);
    ASSERT_EQ(::write(master, "ab\xe1", 3), 3);
    ::poll(nullptr, 0, 50);
    EXPECT_EQ(line->waiting(), 3);
    EXPECT_EQ(line->read_byte(), 'a');
    EXPECT_EQ(line->read_byte(), 'b');
    EXPECT_EQ(line->read_byte(), 0xe1);
    EXPECT_EQ(line->read_byte(), -1);
}

TEST_F(PtyLine, FloodKeepsATypeAheadsWorthAndTheKeyAfterItArrives) {
    AfterFlood seen = flood_then_key(master, *line);
    EXPECT_TRUE(seen.key_read);
    EXPECT_LE(seen.most_held, static_cast<int>(gk::platform::HeldInput::kSize));
}

TEST_F(PtyLine, CarrierUntilTheOtherEndHangsUp) {
    EXPECT_FALSE(line->has_modem_lines());
    EXPECT_TRUE(line->clear_to_send());
    EXPECT_TRUE(line->carrier());
    ::close(master);
    master = -1;
    ::poll(nullptr, 0, 10);
    EXPECT_FALSE(line->carrier());
    EXPECT_EQ(line->fd(), -1);
    line->write("nobody there");
    EXPECT_EQ(error_of([&] { line->flush(); }), 0) << "output for a caller who hung up is dropped";
}

TEST_F(PtyLine, StalledPeerRaises57AndLosesNothing) {
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i) + "\r\n";
    line->write(text);
    EXPECT_EQ(error_of([&] { line->flush(); }), 57);
    Drainer caller(master);
    line->flush();
    EXPECT_EQ(caller.stop(), text) << "what had gone out before the stall is not sent twice";
}

// A pty as hosts hand it over, in the terminal's normal mode with flow
// control on: raw while the line is open, with its speed, character size and
// hardware flow control kept, and the host's settings back once it closes.
TEST(CookedPty, IsRawWhileTheLineIsOpenAndGivenBackAfter) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios host{};
    ::tcgetattr(slave, &host);
    host.c_cflag = (host.c_cflag & ~CSIZE) | CS7 | PARENB | CRTSCTS;
    ::cfsetospeed(&host, B2400);
    ::cfsetispeed(&host, B2400);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &host), 0);
    ::tcgetattr(slave, &host);
    ASSERT_TRUE(host.c_lflag & ICANON) << "a fresh pty is in normal mode";
    ::setenv("GATKIT_COM1", name, 1);
    {
        auto line = open_line("COM1");  // as several hosts write it, without the colon
        termios raw{};
        ::tcgetattr(slave, &raw);
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON), 0u);
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        EXPECT_EQ(raw.c_cflag, host.c_cflag) << "speed, character size, parity and flow control kept";
        EXPECT_EQ(::cfgetospeed(&raw), B2400);
        line->write("a\r\nb\n");
        line->flush();
        EXPECT_EQ(drain(master), "a\r\nb\n") << "line ends as they were written";
        ASSERT_EQ(::write(master, "x\r", 2), 2);
        ::poll(nullptr, 0, 50);
        EXPECT_EQ(line->read_byte(), 'x') << "a key arrives without Enter";
        EXPECT_EQ(line->read_byte(), '\r');
        EXPECT_EQ(drain(master), "") << "the pty echoes nothing itself";
    }
    termios after{};
    ::tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, host.c_lflag);
    EXPECT_EQ(after.c_iflag, host.c_iflag);
    EXPECT_EQ(after.c_oflag, host.c_oflag);
    EXPECT_EQ(after.c_cflag, host.c_cflag);
    ::unsetenv("GATKIT_COM1");
    ::close(slave);
    ::close(master);
}

TEST(LineNames, UnusableNamesRaise68) {
    ::setenv("GATKIT_COM2", "/nonexistent/tty", 1);
    EXPECT_EQ(error_of([] { open_line("COM2:"); }), 68);
    ::setenv("GATKIT_COM2", "/dev/null", 1);
    EXPECT_EQ(error_of([] { open_line("COM2:"); }), 68) << "not a tty";
    ::setenv("GATKIT_COM2", "fd:abc", 1);
    EXPECT_EQ(error_of([] { open_line("COM2:"); }), 68);
    ::setenv("GATKIT_COM2", "fd:999", 1);
    EXPECT_EQ(error_of([] { open_line("COM2:"); }), 68) << "not an open descriptor";
    ::unsetenv("GATKIT_COM2");
    EXPECT_EQ(error_of([] { open_line("COM3:"); }), 68);
    EXPECT_EQ(error_of([] { open_line("COM0:"); }), 68);
    EXPECT_EQ(error_of([] { open_line("COM12"); }), 68);
    EXPECT_EQ(error_of([] { open_line("COM1x"); }), 68);
}

class SocketLine : public ::testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        peer = pair[0];
        ::setenv("GATKIT_COM2", ("fd:" + std::to_string(pair[1])).c_str(), 1);
        line = open_line("COM2:");
    }
    void TearDown() override {
        line.reset();
        if (peer >= 0) ::close(peer);
        ::unsetenv("GATKIT_COM2");
    }
    int peer = -1;
    std::unique_ptr<Line> line;
};

TEST_F(SocketLine, WritesAndReads) {
    line->write("to caller");
    line->flush();
    EXPECT_EQ(drain(peer), "to caller");
    ASSERT_EQ(::write(peer, "k", 1), 1);
    ::poll(nullptr, 0, 20);
    EXPECT_EQ(line->read_byte(), 'k');
}

TEST_F(SocketLine, FloodKeepsATypeAheadsWorthAndTheKeyAfterItArrives) {
    AfterFlood seen = flood_then_key(peer, *line);
    EXPECT_TRUE(seen.key_read);
    EXPECT_LE(seen.most_held, static_cast<int>(gk::platform::HeldInput::kSize));
}

TEST_F(SocketLine, PeerClosingIsCarrierLoss) {
    EXPECT_TRUE(line->carrier());
    ::close(peer);
    peer = -1;
    ::poll(nullptr, 0, 10);
    EXPECT_FALSE(line->carrier());
}

// The wait's poll stands in for the carrier check just after it, unless it
// saw the caller hang up.
TEST_F(SocketLine, WaitStandsInForTheCarrierCheck) {
    Line* caller = line.get();
    gk::platform::set_caller_line(std::move(line));
    // The caller acts while the door sleeps in the wait.
    auto while_waiting = [&](auto act) {
        std::thread caller_end([&] {
            ::poll(nullptr, 0, 20);
            act();
        });
        gk::platform::wait_for_event(1);
        caller_end.join();
    };
    while_waiting([&] { ASSERT_EQ(::write(peer, "k", 1), 1); });
    EXPECT_TRUE(caller->carrier());
    EXPECT_EQ(caller->read_byte(), 'k');
    while_waiting([&] { ::shutdown(peer, SHUT_WR); });
    EXPECT_FALSE(caller->carrier()) << "the wake-up was taken as proof of a live line";
    gk::platform::set_caller_line(nullptr);
}

TEST_F(SocketLine, DroppingDtrHangsUp) {
    line->set_dtr(false);
    EXPECT_FALSE(line->carrier());
    char byte;
    EXPECT_EQ(::read(peer, &byte, 1), 0) << "the caller's end sees the connection closed";
}

// A TCP listener on the loopback, as a host that waits for its door to
// connect; port() is the port it was given.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port");
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    int port() const { return port_; }
    void listen() { ::listen(fd_, 1); }
    int accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The door connects out to the host, and the connection is a socket line as
// a handed-over socket is: telnet both ways, the host's closing a lost carrier.
TEST(TcpLine, ConnectsToTheHostAndSpeaksTelnet) {
    LoopbackListener host;
    host.listen();
    ::setenv("GATKIT_COM2", ("tcp:127.0.0.1:" + std::to_string(host.port())).c_str(), 1);
    auto line = open_line("COM2:");
    ::unsetenv("GATKIT_COM2");
    int peer = host.accept();
    ASSERT_GE(peer, 0);
    line->write("a\xff");
    line->flush();
    EXPECT_EQ(drain(peer), "a\xff\xff");
    ASSERT_EQ(::write(peer, "\xff\xfb\x01x\r\0", 6), 6);
    ::poll(nullptr, 0, 20);
    EXPECT_EQ(line->read_byte(), 'x');
    EXPECT_EQ(line->read_byte(), '\r');
    EXPECT_EQ(line->read_byte(), -1);
    EXPECT_TRUE(line->carrier());
    ::close(peer);
    ::poll(nullptr, 0, 10);
    EXPECT_FALSE(line->carrier());
}

TEST(TcpLine, AHostThatCannotBeReachedRaises68) {
    LoopbackListener nobody;  // bound, never listening: connecting is refused
    const std::string refused = "tcp:127.0.0.1:" + std::to_string(nobody.port());
    for (const std::string& setting : {refused, std::string("tcp:127.0.0.1"), std::string("tcp::23"),
                                       std::string("tcp:127.0.0.1:"), std::string("tcp:127.0.0.1:port")}) {
        ::setenv("GATKIT_COM2", setting.c_str(), 1);
        EXPECT_EQ(error_of([] { open_line("COM2:"); }), 68) << setting;
    }
    ::unsetenv("GATKIT_COM2");
}

// The door's own standard input and output as the line, in a child process
// whose fds 0 and 1 are pipes: bytes both ways, the descriptors' flags put
// back when the line closes, and the caller's end closing as carrier loss.
TEST(StdioLine, UsesStandardInputAndOutput) {
    int to_door[2], from_door[2];
    ASSERT_EQ(::pipe(to_door), 0);
    ASSERT_EQ(::pipe(from_door), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(to_door[0], 0);
        ::dup2(from_door[1], 1);
        ::close(to_door[1]);
        ::close(from_door[0]);
        ::setenv("GATKIT_COM1", "stdio", 1);
        int status = 0;
        {
            auto line = open_line("COM1:");
            line->write("ready");
            line->flush();
            for (int i = 0; i < 100 && line->waiting() == 0; ++i) ::poll(nullptr, 0, 10);
            if (line->read_byte() != 'k') status |= 1;
        }
        if ((::fcntl(0, F_GETFL) & O_NONBLOCK) || (::fcntl(1, F_GETFL) & O_NONBLOCK)) status |= 4;
        auto line = open_line("COM1:");
        for (int i = 0; i < 100 && line->carrier(); ++i) ::poll(nullptr, 0, 10);
        if (line->carrier()) status |= 2;
        ::_exit(status);
    }
    ::close(to_door[0]);
    ::close(from_door[1]);
    char got[5];
    ASSERT_EQ(::read(from_door[0], got, 5), 5);
    EXPECT_EQ(std::string(got, 5), "ready");
    ASSERT_EQ(::write(to_door[1], "k", 1), 1);
    ::close(to_door[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no key, 2: no carrier loss, 4: flags not put back";
    ::close(from_door[0]);
}

}  // namespace
