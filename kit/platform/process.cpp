#include "platform/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/line.h"
#include "platform/wait.h"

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

std::function<std::string()>& command_line_source() {
    static std::function<std::string()> replacement;
    return replacement;
}

std::function<std::vector<std::string>()>& environment_source() {
    static std::function<std::vector<std::string>()> replacement;
    return replacement;
}

std::function<double()>& memory_report() {
    static std::function<double()> replacement;
    return replacement;
}

// A file of /proc, read whole with plain reads (its size shows as 0); empty
// when it cannot be read.
std::string proc_file(const char* path) {
    std::string text;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char block[4096];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// MemAvailable of /proc/meminfo, given in kB. A redraw of the status lines
// asks more than once; a reading is kept for a second.
double system_free_memory() {
    static double bytes = 0;
    static auto read_at = std::chrono::steady_clock::time_point{};
    auto now = std::chrono::steady_clock::now();
    if (read_at != std::chrono::steady_clock::time_point{} && now - read_at < std::chrono::seconds(1)) return bytes;
    std::string text = proc_file("/proc/meminfo");
    constexpr std::string_view kName = "MemAvailable:";
    std::size_t at = text.find(kName);
    bytes = at == std::string::npos ? 0 : std::strtod(text.c_str() + at + kName.size(), nullptr) * 1024;
    read_at = now;
    return bytes;
}

// The program's arguments as the C library hands them to a library's
// initialisers (those of a library loaded with dlopen() too), kept so that
// start-up reads no file of /proc for them.
int g_argc = 0;
char** g_argv = nullptr;

__attribute__((constructor)) void keep_arguments(int argc, char** argv, char**) {
    g_argc = argc;
    g_argv = argv;
}

// The arguments after the program's name, a blank between two; the empty
// ones before the first that is not add nothing.
std::string system_command_line() {
    std::string tail;
    for (int i = 1; i < g_argc && g_argv != nullptr; ++i) {
        if (!tail.empty()) tail += ' ';
        tail += g_argv[i];
    }
    return tail;
}

std::vector<std::string> system_environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
    return entries;
}

// The end of the program in a fixed order, whatever order the static objects
// go in. Closing the caller's line sends what the caller still has gathered
// (a line that is already gone cannot take it, and the program ends all the
// same) and gives the host its descriptors and tty settings back; then the
// SysOp's terminal gets the last screen and its modes back.
void finish() {
    set_caller_line(nullptr);
    end_console();
}

}  // namespace

std::string command_line() { return command_line_source() ? command_line_source()() : system_command_line(); }

std::vector<std::string> environment_entries() {
    return environment_source() ? environment_source()() : system_environment();
}

void set_command_line(std::function<std::string()> source) { command_line_source() = std::move(source); }

void set_environment(std::function<std::vector<std::string>()> source) { environment_source() = std::move(source); }

void end_program(int status) {
    if (end_hook()) end_hook()(status);
    finish();
    std::exit(status);
}

void finish_at_exit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit(finish);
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
    // A hang-up or terminate signal that arrives meanwhile ends the pause.
    bool signalled = hangup_signalled();
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        if (!signalled && hangup_signalled()) return;
    }
}

void pause_for_lock(double seconds) {
    if (pause_hook())
        pause_hook()(seconds);
    else
        wait_for_refused_lock(seconds);
}

double free_memory() { return memory_report() ? memory_report()() : system_free_memory(); }

double free_text_space() { return static_cast<double>(::mallinfo2().fordblks); }

void set_free_memory_report(std::function<double()> report) { memory_report() = std::move(report); }

void set_pause_hook(std::function<void(double)> replacement) { pause_hook() = std::move(replacement); }

}  // namespace gk::platform
