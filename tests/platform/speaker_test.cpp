/*
 * Plays a one-note tune with a shell script in place of aplay at the front of PATH, then checks
 * how many bytes the script was given.
 */
#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

// PATH for the length of a test.
class PathSetTo {
public:
    // getenv returns null for an unset variable, which std::string cannot be built from, hence the
    // empty string.
    explicit PathSetTo(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathSetTo() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// Polls for up to two seconds (200 times 10 ms), then returns the size found, so a short file
// shows in the comparison.
std::uintmax_t size_after_a_while(const std::filesystem::path& file, std::uintmax_t expected) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(file) && std::filesystem::file_size(file) >= expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
}

// A player that keeps what it is given: the tune's samples, 8000 a second.
TEST(Speaker, TuneGoesToThePlayerOnThePath) {
    test::TempDir dir;
    const std::filesystem::path played = dir.path() / "played.raw";
    dir.write("aplay", "#!/bin/sh\ncat > '" + played.string() + "'\n");
    ::chmod((dir.path() / "aplay").c_str(), 0755);
    // The system directories stay on the path because the script needs cat.
    PathSetTo path(dir.path().string() + ":/usr/bin:/bin");
    gk::platform::play_tune("T120O3L4A");  // half a second
    EXPECT_EQ(size_after_a_while(played, 4000), 4000u);
}

}  // namespace
