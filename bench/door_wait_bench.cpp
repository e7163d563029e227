// The example door waiting at its word prompt, measured from the caller's
// end of a pty: the processor time the waiting door uses, and how long a
// caller's key takes to come back as its echo.
//
//   door_wait_bench --benchmark_filter=KeyToEcho
//   door_wait_bench --benchmark_filter=IdleProcessor   (30 seconds)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A door with a caller on a pty, waiting at the word prompt.
struct WaitingDoor {
    WaitingDoor() {
        std::string door_sys;
        const char* lines[] = {"COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "",
                               "", "100", "1", "12-01-26", "3600", "60", "GR"};
        for (const char* line : lines) door_sys += std::string(line) + "\r\n";
        dir.write("DOOR.SYS", door_sys);
        dir.write("EXAMPLE.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n");
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
        door = std::make_unique<test::ChildProcess>(
            EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"},
            std::map<std::string, std::string>{{"LIB", (dir.path() / "LIB").string()},
                                               {"PATH", "/usr/bin:/bin"},
                                               {"GATKIT_COM1", caller.slave_path()},
                                               {"GATKIT_CONSOLE", "none"}},
            dir.path());
        ready = caller.wait_for("to continue...", 10);
        caller.send("x");
        ready = ready && caller.wait_for("Type a word", 10);
        caller.take();
    }

    test::TempDir dir;
    test::Pty caller;
    std::unique_ptr<test::ChildProcess> door;
    bool ready = false;
};

void KeyToEcho(benchmark::State& state) {
    WaitingDoor waiting;
    if (!waiting.ready) {
        state.SkipWithError(("the door did not reach its prompt: " + waiting.door->output()).c_str());
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        auto sent = Clock::now();
        waiting.caller.send("a");
        if (!waiting.caller.wait_for("\x1b[0;1;36ma", 5)) {
            state.SkipWithError("no echo");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        waiting.caller.take();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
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

}  // namespace
