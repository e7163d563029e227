// Processor time of a 10-second DELAY.TIME. The pause sleeps in the operating
// system between keyboard checks, so the processor time (the CPU column, and
// cpu_ms from getrusage) must be a tiny fraction of the 10 seconds, also when
// the caller has typed ahead and the bytes wait unread on the line.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <gatkit37/gatkit37.h>

#include "platform/line.h"

namespace {

double processor_ms() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void pause_ten_seconds(benchmark::State& state) {
    for (auto _ : state) {
        const double before = processor_ms();
        double seconds = 10;
        DELAY_TIME(seconds);
        state.counters["cpu_ms"] = processor_ms() - before;
    }
}

void BM_DelayTimeIdle(benchmark::State& state) { pause_ten_seconds(state); }

// A caller on a pty who typed a key that nobody reads during the pause.
void BM_DelayTimeWithCallerTypeAhead(benchmark::State& state) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    ::setenv("GATKIT_COM1", ::ptsname(master), 1);
    gk::platform::set_caller_line(gk::platform::open_line("COM1:"));
    (void)::write(master, "x\r", 2);
    pause_ten_seconds(state);
    gk::platform::set_caller_line(nullptr);
    ::close(master);
}

}  // namespace

BENCHMARK(BM_DelayTimeIdle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelayTimeWithCallerTypeAhead)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
