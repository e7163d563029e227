// A fresh kit and a fresh directory for each drop-file test (the program's
// end caught as DoorEnded), and the helpers the format tests share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

    // The clock stands `since_start` seconds after 10:00, the moment the door
    // started; held at the start, no time has passed for the caller.
    static void hold_clock(int since_start = 0) {
        gk::platform::set_clock([since_start] {
            return gk::platform::LocalTime{2026, 12, 22, 10, since_start / 60, since_start % 60, 0};
        });
        gk::VAR.START_SECS = 36000;
    }

    TempDir dir;
};

// Lines joined with a line end after each.
inline std::string text_lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A text drop file of `count` empty lines but those that carry the caller
// (a name and the time left, which every drop file needs; those within the
// count) and the ones given.
inline std::string drop_file(const std::string& name, int count,
                             std::initializer_list<std::pair<int, std::string>> lines) {
    const std::map<std::string, std::vector<std::pair<int, std::string>>> caller = {
        {"DOOR.SYS", {{10, "JOHN DOE"}, {19, "30"}}},   {"DORINFO1.DEF", {{7, "JOHN"}, {12, "30"}}},
        {"DORINFO2.DEF", {{7, "JOHN"}, {12, "30"}}},    {"CALLINFO.BBS", {{1, "JOHN DOE"}, {5, "30"}}},
        {"SFDOORS.DAT", {{2, "JOHN DOE"}, {7, "30"}}},  {"CHAIN.TXT", {{3, "JOHN DOE"}, {16, "1800"}}},
        {"DOOR32.SYS", {{6, "JOHN DOE"}, {9, "30"}}}};
    std::vector<std::string> all(static_cast<std::size_t>(count));
    for (const auto& [n, text] : caller.at(name))
        if (n <= count) all[static_cast<std::size_t>(n - 1)] = text;
    for (const auto& [n, text] : lines) all[static_cast<std::size_t>(n - 1)] = text;
    std::string text;
    for (const std::string& line : all) text += line + "\r\n";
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
