// OUT.PUT to a caller on a pty, with the local console model running and
// drawn to no terminal, next to writing the same bytes to the same pty
// without the kit: one write per line, and gathered into large writes.
// A thread stands for the caller's terminal and reads everything that
// arrives; each run counts until the last byte is there.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/state.h"
#include "platform/console.h"
#include "platform/console_socket.h"
#include "platform/line.h"
#include "platform/wait.h"

namespace {

// A score listing: lines of one length, each different from the last.
std::string listing_line(int n) {
    char line[80];
    std::snprintf(line, sizeof line, "%4d. Fred Flintstone %-6d   Bedrock %-6d   %6d points", n % 1000, n * 7 % 1000000,
                  n * 13 % 1000000, n * 31 % 1000000);
    return line;
}

const std::vector<std::string> kLines = [] {
    std::vector<std::string> lines;
    for (int n = 0; n < 97; ++n) lines.push_back(listing_line(n));
    return lines;
}();
const std::size_t kLineSize = kLines[0].size();
const std::string kColourCode = "\x1b[0;1;33;40m";

class PtyCaller {
public:
    PtyCaller() {
        char name[128];
        ::openpty(&master_, &slave_, name, nullptr, nullptr);
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
        slave_name_ = name;
        reader_ = std::thread([this] {
            char buffer[65536];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) received_ += n;
            }
        });
    }
    ~PtyCaller() {
        stop_ = true;
        reader_.join();
        ::close(master_);
        ::close(slave_);
    }
    int slave() const { return slave_; }
    const std::string& slave_name() const { return slave_name_; }
    int64_t received() const { return received_; }
    void wait_for(int64_t bytes) const {
        while (received_ < bytes) std::this_thread::yield();
    }

private:
    int master_ = -1, slave_ = -1;
    std::string slave_name_;
    std::atomic<int64_t> received_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread reader_;
};

PtyCaller& caller() {
    static PtyCaller pty;
    return pty;
}

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
}

// The output elements as start-up leaves them for an ANSI caller.
void start_door() {
    ::setenv("GATKIT_CONSOLE", "none", 1);
    ::setenv("GATKIT_COM1", caller().slave_name().c_str(), 1);
    gk::platform::open_console();
    gk::platform::set_caller_line(gk::platform::open_line("COM1:"));
    auto& usr = gk::USR;
    usr.ESC_S = "\x1b";
    usr.ANSI = 1;
    usr.LOCAL_MODE = 0;
    usr.LOCAL_SCREEN = 1;
    usr.FORE_COLOR = 3;
    usr.BRIGHT = 1;
    usr.TAB_COL = 1;
    gk::VAR.LOCAL_COLOR = -1;
    gk::VAR.LAST_FORE_COLOR = -1;
    gk::VAR.WINDOW_BOTTOM = 23;
    // Port 1's UART, through which the carrier is checked before every line.
    constexpr int16_t kBase = 0x3F8;
    usr.COM_PORT = 1;
    usr.PORT_OPEN = -1;
    gk::VAR.UART_DATA = kBase;
    gk::VAR.UART_IER = kBase + 1;
    gk::VAR.UART_LCR = kBase + 3;
    gk::VAR.UART_MCR = kBase + 4;
    gk::VAR.UART_LSR = kBase + 5;
    gk::VAR.UART_MSR = kBase + 6;
}

void count(benchmark::State& state, int64_t bytes_per_line) {
    state.SetBytesProcessed(state.iterations() * bytes_per_line);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Argument 1: the local screen shows the door (the usual case); 0: the SysOp
// turned it off, which leaves the caller's half of the output path alone.
void BM_OutPut(benchmark::State& state) {
    start_door();
    gk::USR.LOCAL_SCREEN = static_cast<int16_t>(state.range(0));
    int64_t start = caller().received();
    std::size_t next = 0;
    for (auto _ : state) {
        gk::USR.OUT_TEXT_S = kLines[next];
        OUT_PUT();
        next = (next + 1) % kLines.size();
    }
    gk::platform::caller_line()->flush();
    gk::platform::flush_console();
    // Every line and its line end, and the colour code in front of the first.
    const int64_t line_bytes = static_cast<int64_t>(kLineSize + 2);
    caller().wait_for(start + state.iterations() * line_bytes + static_cast<int64_t>(kColourCode.size()));
    count(state, line_bytes);
    gk::platform::set_caller_line(nullptr);
}
BENCHMARK(BM_OutPut)->ArgName("local_screen")->Arg(1)->Arg(0)->UseRealTime();

// A SysOp console attached on the door's socket, reading all it is sent in a
// thread of its own.
class AttachedConsole {
public:
    explicit AttachedConsole(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::write(fd_, "A", 1) != 1)
            std::perror("console socket");
        reader_ = std::thread([this] {
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) received_ += n;
        });
    }
    ~AttachedConsole() {
        ::shutdown(fd_, SHUT_RDWR);
        reader_.join();
        ::close(fd_);
    }
    int64_t received() const { return received_; }

private:
    int fd_ = -1;
    std::atomic<int64_t> received_ = 0;
    std::thread reader_;
};

// Lines as a door writes a listing, a screenful (23 lines) before each wait
// draws the local screen; argument: consoles attached on the socket.
void BM_OutPutScreens(benchmark::State& state) {
    start_door();
    char dir[] = "/tmp/gatkit37-bench-XXXXXX";
    if (::mkdtemp(dir) == nullptr) {
        state.SkipWithError("no directory for the socket");
        return;
    }
    ::setenv("GATKIT_CONSOLE_DIR", dir, 1);
    gk::platform::offer_console_socket("1", "BENCH", [] { return std::string("1\tBENCH\tCALLER\t60"); });
    std::vector<std::unique_ptr<AttachedConsole>> consoles;
    for (int i = 0; i < state.range(0); ++i)
        consoles.push_back(std::make_unique<AttachedConsole>(std::string(dir) + "/node1-BENCH.sock"));
    for (int pass = 0; pass < 20; ++pass) gk::platform::wait_for_local_key(0.01);  // attached and drawn
    int64_t start = caller().received();
    std::size_t next = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        gk::USR.OUT_TEXT_S = kLines[next];
        OUT_PUT();
        next = (next + 1) % kLines.size();
        if (++lines % 23 == 0) gk::platform::send_gathered();
    }
    gk::platform::send_gathered();
    const int64_t line_bytes = static_cast<int64_t>(kLineSize + 2);
    caller().wait_for(start + state.iterations() * line_bytes + static_cast<int64_t>(kColourCode.size()));
    count(state, line_bytes);
    int64_t drawn = 0;
    for (const auto& console : consoles) drawn += console->received();
    state.counters["console_bytes"] = static_cast<double>(drawn);
    consoles.clear();
    gk::platform::withdraw_console_socket();
    ::rmdir(dir);
    gk::platform::set_caller_line(nullptr);
}
BENCHMARK(BM_OutPutScreens)->ArgName("consoles")->Arg(0)->Arg(1)->Arg(3)->UseRealTime();

// The same lines with their line ends, as the caller receives them.
const std::vector<std::string> kSent = [] {
    std::vector<std::string> sent;
    for (const std::string& line : kLines) sent.push_back(line + "\r\n");
    return sent;
}();

void BM_PtyOneWritePerLine(benchmark::State& state) {
    int64_t start = caller().received();
    std::size_t next = 0;
    for (auto _ : state) {
        write_all(caller().slave(), kSent[next].data(), kSent[next].size());
        next = (next + 1) % kSent.size();
    }
    const int64_t line_bytes = static_cast<int64_t>(kLineSize + 2);
    caller().wait_for(start + state.iterations() * line_bytes);
    count(state, line_bytes);
}
BENCHMARK(BM_PtyOneWritePerLine)->UseRealTime();

void BM_PtyGathered(benchmark::State& state) {
    std::string gathered;
    int64_t start = caller().received();
    std::size_t next = 0;
    for (auto _ : state) {
        gathered += kSent[next];
        next = (next + 1) % kSent.size();
        if (gathered.size() >= 16 * 1024) {
            write_all(caller().slave(), gathered.data(), gathered.size());
            gathered.clear();
        }
    }
    write_all(caller().slave(), gathered.data(), gathered.size());
    const int64_t line_bytes = static_cast<int64_t>(kLineSize + 2);
    caller().wait_for(start + state.iterations() * line_bytes);
    count(state, line_bytes);
}
BENCHMARK(BM_PtyGathered)->UseRealTime();

}  // namespace
