// A fresh kit and a fresh directory for each drop-file test (the program's
// end caught as DoorEnded), and the helpers the format tests share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace test {

class DropFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_kit_state();
        gk::platform::set_pause_hook([](double) {});  // lock retries without the wait
        // A clock a second on with every reading, so that the closing screen of a
        // door ended by a failure passes at once.
        gk::platform::set_clock([seconds = 0]() mutable {
            ++seconds;
            return gk::platform::LocalTime{2026, 12, 22, 10 + seconds / 3600 % 12, seconds / 60 % 60, seconds % 60, 0};
        });
    }

    TempDir dir;
};

// Lines joined with a line end after each.
inline std::string text_lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The failure for which the error trap ended the door.
struct Failure {
    int number = 0;
    int site = 0;
};

inline Failure failure_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const DoorEnded& end) {
        return {end.failure.number, end.failure.site};
    }
    ADD_FAILURE() << "the step did not fail";
    return {};
}

inline bool operator==(const Failure& a, const Failure& b) { return a.number == b.number && a.site == b.site; }

inline std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << "error " << f.number << " at site " << f.site;
}

}  // namespace test
