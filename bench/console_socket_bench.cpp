// The example door waiting at its word prompt, with and without SysOp
// consoles attached on its socket (connections that read all the door draws,
// as gatkit-console does): the door's wake-ups and processor time while idle
// (a minute, so that the status lines' minute redraw is in it), and how long
// a SysOp's key takes to reach the caller's line: from the socket, and from
// the SysOp's terminal through gatkit-console.
//
//   console_socket_bench --benchmark_filter=IdleWithConsoles   (61 s a case)
//   console_socket_bench --benchmark_filter=SysOpKey
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/pty.h"
#include "waiting_door.h"

namespace {


using WaitingDoor = bench::WaitingDoor;

// An attached console that reads everything in a thread of its own.
struct Console {
    explicit Console(const std::string& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        attached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                   ::write(fd, "A", 1) == 1;
        reader = std::thread([this] {
            char bytes[65536];
            while (::read(fd, bytes, sizeof bytes) > 0) {
            }
        });
    }
    ~Console() {
        ::shutdown(fd, SHUT_RDWR);
        reader.join();
        ::close(fd);
    }
    void send(const char* keys) const { (void)!::write(fd, keys, std::strlen(keys)); }

    int fd = -1;
    bool attached = false;
    std::thread reader;
};

// Times the door has been on a processor (the third figure of schedstat).
double runs(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu = 0, waiting = 0, count = 0;
    schedstat >> on_cpu >> waiting >> count;
    return count;
}

// Argument: how many consoles are attached.
void IdleWithConsoles(benchmark::State& state) {
    WaitingDoor waiting(true);
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    std::vector<std::unique_ptr<Console>> consoles;
    for (int i = 0; i < state.range(0); ++i) consoles.push_back(std::make_unique<Console>(waiting.socket_path()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // attached and drawn
    for (auto _ : state) {
        double cpu = waiting.door->cpu_seconds(), woken = runs(waiting.door->pid());
        std::this_thread::sleep_for(std::chrono::seconds(61));
        state.counters["cpu_us_in_61s"] = (waiting.door->cpu_seconds() - cpu) * 1e6;
        state.counters["wakeups_in_61s"] = runs(waiting.door->pid()) - woken;
    }
}
BENCHMARK(IdleWithConsoles)->ArgName("consoles")->Arg(0)->Arg(1)->Arg(3)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kSecond);

void SysOpKeyFromTheSocket(benchmark::State& state) {
    WaitingDoor waiting(true);
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    Console console(waiting.socket_path());
    if (!console.attached) {
        state.SkipWithError("no console socket");
        return;
    }
    bench::time_echoes(state, waiting, [&] { console.send("a"); });
}
BENCHMARK(SysOpKeyFromTheSocket)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

void SysOpKeyThroughTheTool(benchmark::State& state) {
    WaitingDoor waiting(true);
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    test::Pty sysop;
    test::ChildProcess tool(CONSOLE_TOOL, {"attach", "1"},
                            {{"PATH", "/usr/bin:/bin"}, {"GATKIT_CONSOLE_DIR", (waiting.dir.path() / "run").string()}},
                            waiting.dir.path(), {{0, sysop.slave_fd()}, {1, sysop.slave_fd()}});
    if (!sysop.wait_for("Type", 5)) {
        state.SkipWithError(("gatkit-console did not attach: " + tool.output()).c_str());
        return;
    }
    std::atomic<bool> stop = false;
    std::thread drawn([&] {
        while (!stop) sysop.drain(0.02);  // the SysOp's terminal reads what it is sent
    });
    bench::time_echoes(state, waiting, [&] { sysop.send("a"); });
    stop = true;
    drawn.join();
}
BENCHMARK(SysOpKeyThroughTheTool)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
