// GET.SCORE and PUT.SCORE, the pair a game calls after each set of rounds,
// on sorted ladders of 100, 1 000 and 10 000 entries in a scratch directory
// (the current directory's file system). Every PUT.SCORE rewrites the file
// beside the old one and puts it in place, synced to the disk; the
// player's score changes each time, so the table is sorted anew.
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gatkit37/gatkit37.h>

#include "base/state.h"
#include "platform/files.h"

namespace {

std::vector<std::string> ladder(int entries) {
    std::vector<std::string> lines{" 20000, 10, " + std::to_string(entries) + ", 0, 1, 1, 0, 0, 0,12-31-2026,11-30-2026,11-01-2026",
                                   "", "", "0,No Name,,,,11-30-2026", "[BENCH] ladder", "Name  Score", "----"};
    for (int n = 0; n < entries; ++n)
        lines.push_back(std::to_string(entries - n) + ",Player " + std::to_string(n) + ",won 3,,,12-01-2026");
    lines.push_back("Scores of BENCH");
    return lines;
}

void get_and_put(benchmark::State& state, int16_t multi_node) {
    char scratch[] = "/tmp/score_bench.XXXXXX";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(::mkdtemp(scratch));
    const int entries = static_cast<int>(state.range(0));
    gk::platform::replace_lines("BENCH.LDR", ladder(entries));

    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    gk::USR.PROGB_S = "BENCH.";
    gk::USR.SCORE_TYPE = 3;
    gk::USR.SCORE_SORT = 1;
    gk::USR.MULTI_NODE = multi_node;
    gk::USR.LOCAL_MODE = 1;
    gk::USR.FULL_NAME_S = "Player " + std::to_string(entries / 2);
    double score = 0;
    for (auto _ : state) {
        GET_SCORE();
        gk::USR.SCORE = score++;
        PUT_SCORE();
    }
    state.SetComplexityN(entries);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
}

void BM_GetPutScore(benchmark::State& state) { get_and_put(state, 0); }
void BM_GetPutScoreLocked(benchmark::State& state) { get_and_put(state, 1); }

}  // namespace

BENCHMARK(BM_GetPutScore)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_GetPutScoreLocked)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
