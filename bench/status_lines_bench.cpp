// 100 000 lines of OUT.PUT in local mode (the local screen model is the only
// channel, so nothing hides the status lines' cost), with and without the
// status lines' redraws. Argument "redraws": 0, no status lines at all; 1, the
// clock's minute changes every 1000 lines (the default page and its time
// fields redrawn) and the SysOp presses Alt-H as often; 2, the minute changes
// with every line, the most the clock field could ever be redrawn.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "base/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

constexpr int kLines = 100000;

int g_minute = 0;

void start_door(int redraws) {
    ::setenv("GATKIT_CONSOLE", "none", 1);
    gk::platform::open_console();
    gk::platform::set_clock([] {
        return gk::platform::LocalTime{2026, 12, 22, 10 + g_minute / 60 % 12, g_minute % 60, 0, 0};
    });
    gk::platform::set_free_memory_report([] { return 655360.0; });
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    usr.ESC_S = "\x1b";
    usr.CR_S = "\r";
    usr.LF_S = "\n";
    usr.ANSI = 1;
    usr.LOCAL_MODE = 1;
    usr.LOCAL_SCREEN = 1;
    usr.FORE_COLOR = 3;
    usr.BRIGHT = 1;
    usr.TAB_COL = 1;
    usr.SECS_LEFT = 86400;
    usr.NODE_S = "1";
    usr.CALLER_BAUD_S = "Local";
    usr.USER_NAME_S = "JOHN DOE";
    usr.PROG_NAME_S = "Bench Door";
    usr.PROG_VERSION_S = "v1.0";
    usr.TIME_ON_S = "10:00";
    var.LOCAL_COLOR = -1;
    var.LAST_FORE_COLOR = -1;
    var.WINDOW_BOTTOM = 23;
    var.STATUS_CODES_S = "\x1b[0;30;47m";
    var.STATUS_ALERT_CODES_S = "\x1b[0;1;33;41m";
    var.STATUS_BLINK_CODES_S = "\x1b[0;5;30;47m";
    var.SYSOP_NEXT_S = " ";
    var.STATUS_MODE = 2;
    var.UTILITY_MODE = redraws == 0 ? -1 : 0;
    g_minute = 0;
    var.LAST_MINUTE_S.clear();
    TIME_R();
}

void BM_HundredThousandLines(benchmark::State& state) {
    const int redraws = static_cast<int>(state.range(0));
    start_door(redraws);
    const int every = redraws == 2 ? 1 : 1000;
    char line[80];
    for (auto _ : state) {
        for (int n = 0; n < kLines; ++n) {
            if (redraws != 0 && n % every == 0) {
                ++g_minute;
                if (redraws == 1) {
                    gk::VAR.KEY_S = std::string{'\0', 35};
                    KEY_FUNCT();
                }
            }
            std::snprintf(line, sizeof line, "%6d. Fred Flintstone   Bedrock   %6d points", n, n * 31 % 1000000);
            gk::USR.OUT_TEXT_S = line;
            OUT_PUT();
        }
        gk::platform::flush_console();
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredThousandLines)->ArgName("redraws")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
