// The example door waiting at its word prompt, measured from the caller's
// end of a pty: the processor time the waiting door uses, and how long a
// caller's key takes to come back as its echo.
//
//   door_wait_bench --benchmark_filter=KeyToEcho
//   door_wait_bench --benchmark_filter=IdleProcessor   (30 seconds)
//   door_wait_bench --benchmark_filter=InkeyLoop       (10 seconds idle, then a key)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/pty.h"
#include "support/temp_dir.h"
#include "waiting_door.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using WaitingDoor = bench::WaitingDoor;

void KeyToEcho(benchmark::State& state) {
    WaitingDoor waiting;
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    bench::time_echoes(state, waiting, [&] { waiting.caller.send("a"); });
}
BENCHMARK(KeyToEcho)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

void IdleProcessor(benchmark::State& state) {
    WaitingDoor waiting;
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    for (auto _ : state) {
        double before = waiting.door->cpu_seconds();
        std::this_thread::sleep_for(std::chrono::seconds(30));
        state.counters["cpu_us_in_30s"] = (waiting.door->cpu_seconds() - before) * 1e6;
        state.counters["cpu_us_to_prompt"] = before * 1e6;
    }
}
BENCHMARK(IdleProcessor)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Times the door has been on a processor (the third figure of schedstat).
double runs(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu = 0, waiting = 0, count = 0;
    schedstat >> on_cpu >> waiting >> count;
    return count;
}

// A door looping on GET.INKEY until a key comes, as the game's yes/no
// question does: processor time and wake-ups over 10 idle seconds, then how
// long the caller's key takes to end the loop.
void InkeyLoop(benchmark::State& state) {
    test::TempDir dir;
    test::Pty caller;
    const char* lines[] = {"COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "",
                           "", "100", "1", "12-01-26", "3600", "60", "GR"};
    std::string door_sys;
    for (const char* line : lines) door_sys += std::string(line) + "\r\n";
    dir.write("DOOR.SYS", door_sys);
    dir.write("POLL.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n");
    dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n");
    fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
    test::ChildProcess door(POLL_DOOR, {"POLL.CFG"},
                            {{"LIB", (dir.path() / "LIB").string()},
                             {"PATH", "/usr/bin:/bin"},
                             {"GATKIT_COM1", caller.slave_path()},
                             {"GATKIT_CONSOLE", "none"},
                             {"POLL_MODE", "idle-inkey"}},
                            dir.path());
    if (!caller.wait_for("(y/n) ? ", 10)) {
        state.SkipWithError(("the door did not reach its question: " + door.output()).c_str());
        return;
    }
    for (auto _ : state) {
        double cpu = door.cpu_seconds(), woken = runs(door.pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        state.counters["cpu_percent_idle"] = (door.cpu_seconds() - cpu) / 10 * 100;
        state.counters["wakeups_per_s"] = (runs(door.pid()) - woken) / 10;
        auto sent = Clock::now();
        caller.send("y");
        if (!caller.wait_for("key y", 5)) {
            state.SkipWithError("the key did not end the loop");
            return;
        }
        state.counters["key_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    }
}
BENCHMARK(InkeyLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
