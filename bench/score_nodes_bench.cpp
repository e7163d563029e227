// Nodes saturating one score table: 16 door processes post 100 players
// each, with no pause between posts, to one high-score table whose every
// write also writes two bulletins, on this machine's disk with its syncs.
// The counters: the posts the table kept (of 1600), the doors that ended
// with a lock error (error 70 in the error log), the doors that did not end
// well, and the longest GET.SCORE or PUT.SCORE call of any door, the wait
// for the lock included.
//
//   score_nodes_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNodes = 16;
constexpr int kPosts = 100;

std::string lines_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A local caller's DOOR.SYS: no port, an hour left.
std::string local_door_sys() {
    return lines_of({"COM0:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "", "", "100",
                     "1", "12-01-26", "3600", "60", "GR"});
}

std::vector<std::string> file_lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void SaturatedTable(benchmark::State& state) {
    for (auto _ : state) {
        test::TempDir dir;
        dir.write("DOOR.SYS", local_door_sys());
        dir.write("SCOREDOR.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
        // Room for every post; the bulletins list every entry.
        dir.write("SCOREDOR.SCR", lines_of({" 2000, 10, 0, 0, 1, 1, 0, 0, 0,12-31-2026,11-30-2026,11-01-2026",
                                            "BULLETIN.TXT", "BULLETIN.ANS", "0,No Name,,,,12-01-2026",
                                            "[BENCH]High scores", "Name  Score", "----", "The end"}));
        std::vector<std::unique_ptr<test::ChildProcess>> doors;
        for (int node = 1; node <= kNodes; ++node)
            doors.push_back(std::make_unique<test::ChildProcess>(
                SCORE_DOOR, std::vector<std::string>{"SCOREDOR.CFG"},
                std::map<std::string, std::string>{{"LIB", (dir.path() / "LIB").string()},
                                                   {"PATH", "/usr/bin:/bin"},
                                                   {"GATKIT_CONSOLE", "none"},
                                                   {"GATKIT_CONSOLE_DIR", "none"},
                                                   {"SCORE_NODE", std::to_string(node)},
                                                   {"SCORE_POSTS", std::to_string(kPosts)}},
                dir.path()));
        int failed = 0;
        double longest_ms = 0;
        for (auto& door : doors) {
            if (door->wait(600) != 0) ++failed;
            std::string said = door->output();
            std::size_t at = said.find("longest call ");
            if (at != std::string::npos) longest_ms = std::max(longest_ms, std::stod(said.substr(at + 13)));
        }
        std::vector<std::string> table = file_lines(dir.path() / "SCOREDOR.SCR");
        std::set<std::string> names;
        for (std::size_t n = 7; n + 1 < table.size(); ++n) {
            std::size_t comma = table[n].find(',');
            names.insert(table[n].substr(comma + 1, table[n].find(',', comma + 1) - comma - 1));
        }
        int kept = 0;
        for (int node = 1; node <= kNodes; ++node)
            for (int n = 0; n < kPosts; ++n)
                kept += static_cast<int>(names.count("Node " + std::to_string(node) + " Player " + std::to_string(n)));
        int lock_errors = 0;
        for (const std::string& line : file_lines(dir.path() / "LIB" / "GKERROR.LOG"))
            if (line.find(" Error 70 ") != std::string::npos) ++lock_errors;
        state.counters["kept"] = kept;
        state.counters["of"] = kNodes * kPosts;
        state.counters["lock_errors"] = lock_errors;
        state.counters["doors_failed"] = failed;
        state.counters["longest_call_ms"] = longest_ms;
    }
}
BENCHMARK(SaturatedTable)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
