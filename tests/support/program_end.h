// Runs kit code that may end the program: the end is caught instead, and its
// exit status returned.
#pragma once

#include <functional>

namespace test {

inline constexpr int kDidNotEnd = -1;

// The exit status the step ended the program with, or kDidNotEnd.
int ended_status(const std::function<void()>& step);

}  // namespace test
