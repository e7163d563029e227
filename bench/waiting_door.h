// The example door with a caller on a pty, waiting at its word prompt: what
// the door benchmarks measure from the caller's end. `console` names the
// SysOp's side: GATKIT_CONSOLE=none, or a console socket directory.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace bench {

struct WaitingDoor {
    explicit WaitingDoor(bool console_socket = false) {
        namespace fs = std::filesystem;
        std::string door_sys;
        const char* lines[] = {"COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "",
                               "", "100", "1", "12-01-26", "3600", "60", "GR"};
        for (const char* line : lines) door_sys += std::string(line) + "\r\n";
        dir.write("DOOR.SYS", door_sys);
        dir.write("EXAMPLE.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n");
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
        std::map<std::string, std::string> environment{{"LIB", (dir.path() / "LIB").string()},
                                                       {"NODE", "1"},
                                                       {"PATH", "/usr/bin:/bin"},
                                                       {"GATKIT_COM1", caller.slave_path()}};
        if (console_socket)
            environment["GATKIT_CONSOLE_DIR"] = (dir.path() / "run").string();
        else
            environment["GATKIT_CONSOLE"] = "none";
        door = std::make_unique<test::ChildProcess>(EXAMPLE_DOOR, std::vector<std::string>{"EXAMPLE.CFG"},
                                                    environment, dir.path());
        ready = caller.wait_for("to continue...", 10);
        caller.send("x");
        ready = ready && caller.wait_for("Type a word", 10);
        caller.take();
    }
    std::string socket_path() const { return (dir.path() / "run" / "node1-EXAMPLE.sock").string(); }

    test::TempDir dir;
    test::Pty caller;
    std::unique_ptr<test::ChildProcess> door;
    bool ready = false;
};

// Keys typed by `type_a` at the word prompt, each timed until its echo
// reaches the caller; the median and the 90th percentile as counters.
inline void time_echoes(benchmark::State& state, WaitingDoor& waiting, const std::function<void()>& type_a) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    for (auto _ : state) {
        auto sent = Clock::now();
        type_a();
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

}  // namespace bench
