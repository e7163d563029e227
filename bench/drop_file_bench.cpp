// What keeping the drop file durable costs a door at its end: DOOR.SYS (52
// lines) replaced whole, as the door writes it back, with the replacement
// and its directory synced to the disk, against the same replacement without
// the syncs. The scratch directory is made in the current directory, so that
// the figures are those of the disk a BBS keeps its nodes on (run the
// benchmark from there; a tmpfs makes syncs free).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

std::vector<std::string> door_sys() {
    std::vector<std::string> lines{"COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN"};
    while (lines.size() < 52) lines.push_back(std::to_string(lines.size() * 37));
    return lines;
}

void replace_drop_file(benchmark::State& state, bool syncs) {
    char scratch[] = "drop_file_bench.XXXXXX";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(::mkdtemp(scratch));
    const std::vector<std::string> lines = door_sys();
    gk::platform::set_syncs(syncs);
    for (auto _ : state) gk::platform::replace_lines("DOOR.SYS", lines);
    gk::platform::set_syncs(true);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
}

void BM_DropFileSynced(benchmark::State& state) { replace_drop_file(state, true); }
void BM_DropFileNotSynced(benchmark::State& state) { replace_drop_file(state, false); }

}  // namespace

BENCHMARK(BM_DropFileSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DropFileNotSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();
