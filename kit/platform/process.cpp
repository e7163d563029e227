#include "platform/process.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace gk::platform {
namespace {

std::function<void(int)>& end_hook() {
    static std::function<void(int)> replacement;
    return replacement;
}

std::function<void(double)>& pause_hook() {
    static std::function<void(double)> replacement;
    return replacement;
}

}  // namespace

void end_program(int status) {
    if (end_hook()) end_hook()(status);
    std::exit(status);
}

void set_end_program_hook(std::function<void(int)> replacement) { end_hook() = std::move(replacement); }

void pause_seconds(double seconds) {
    if (pause_hook()) {
        pause_hook()(seconds);
        return;
    }
    if (seconds <= 0) return;
    double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void set_pause_hook(std::function<void(double)> replacement) { pause_hook() = std::move(replacement); }

}  // namespace gk::platform
