// Runs kit code that may end the program: the end is caught instead, and its
// exit status returned.
#pragma once

#include <functional>

namespace test {

inline constexpr int kDidNotEnd = -1;

// Thrown by the end of the program while ended_status() runs.
struct ProgramEnded {
    int status;
};

// The exit status the step ended the program with, or kDidNotEnd.
int ended_status(const std::function<void()>& step);

}  // namespace test
