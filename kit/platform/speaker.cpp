#include "platform/speaker.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/arithmetic.h"
#include "platform/tune.h"

namespace gk::platform {
namespace {

constexpr int kRate = 8000;  // samples a second, 8-bit unsigned, one channel
// A tune of a whole text of notes could last hours: five minutes are played.
constexpr std::size_t kMostSamples = 300 * kRate;

// A square wave, as the PC speaker makes it.
std::string samples(const std::vector<Tone>& tones) {
    std::string pcm;
    for (const Tone& tone : tones) {
        const auto count = static_cast<std::size_t>(tone.seconds * kRate);
        for (std::size_t i = 0; i < count && pcm.size() < kMostSamples; ++i) {
            const bool high = tone.frequency > 0 && remainder_of(i * tone.frequency / kRate, 1.0) < 0.5;
            pcm += static_cast<char>(tone.frequency > 0 ? (high ? 0xB0 : 0x50) : 0x80);
        }
    }
    return pcm;
}

std::string on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start);
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// The player and its arguments for raw 8-bit samples on standard input.
std::vector<std::string> player() {
    if (std::string aplay = on_path("aplay"); !aplay.empty())
        return {aplay, "-q", "-t", "raw", "-f", "U8", "-r", std::to_string(kRate), "-c", "1", "-"};
    if (std::string play = on_path("play"); !play.empty())
        return {play, "-q", "-t", "raw", "-r", std::to_string(kRate), "-e", "unsigned", "-b", "8", "-c", "1", "-"};
    return {};
}

[[noreturn]] void run_player(const std::vector<std::string>& command, int input) {
    int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(input, 0);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// In a process of its own that the door does not wait for, holding none of
// the door's descriptors: the player, fed the samples through a pipe.
[[noreturn]] void feed_player(const std::vector<std::string>& command, const std::string& pcm) {
    ::close_range(3, ~0U, 0);
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) ::_exit(1);
    pid_t player_pid = ::fork();
    if (player_pid == 0) {
        ::close(pipe_ends[1]);
        run_player(command, pipe_ends[0]);
    }
    ::close(pipe_ends[0]);
    for (std::size_t sent = 0; player_pid > 0 && sent < pcm.size();) {
        ssize_t n = ::write(pipe_ends[1], pcm.data() + sent, pcm.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(pipe_ends[1]);
    if (player_pid > 0) ::waitpid(player_pid, nullptr, 0);
    ::_exit(0);
}

}  // namespace

void play_tune(std::string_view tune) {
    const std::vector<std::string> command = player();
    if (command.empty()) return;
    const std::string pcm = samples(tune_tones(tune));
    if (pcm.empty()) return;
    // Started twice removed, so that the player never waits to be reaped.
    pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0) feed_player(command, pcm);
        ::_exit(0);
    }
    if (child > 0) ::waitpid(child, nullptr, 0);
}

}  // namespace gk::platform
