// A fresh kit and a fresh directory for each drop-file test, with the
// program's end caught, and the helpers the format tests share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "core/error.h"
#include "core/state.h"
#include "platform/process.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace test {

// Thrown in place of the program's end.
struct ProgramEnd {
    int status;
};

class DropFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_kit_state();
        gk::platform::set_end_program_hook([](int status) { throw ProgramEnd{status}; });
    }
    void TearDown() override { gk::platform::set_end_program_hook({}); }

    TempDir dir;
};

// Lines joined with a line end after each.
inline std::string text_lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The failure with which a step leaves the error trap.
struct Failure {
    int number = 0;
    int site = 0;
};

inline Failure failure_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const gk::KitFailure& failure) {
        return {failure.number, failure.site};
    }
    ADD_FAILURE() << "the step did not fail";
    return {};
}

inline bool operator==(const Failure& a, const Failure& b) { return a.number == b.number && a.site == b.site; }

inline std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << "error " << f.number << " at site " << f.site;
}

}  // namespace test
