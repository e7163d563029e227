// Observing the end of the door in a test: the program end throws DoorEnded
// instead of ending the test program. It carries the exit status and the
// failure the error trap ended the door for (number 0 when none).
#pragma once

#include "base/error.h"
#include "platform/process.h"

namespace test {

struct DoorEnded {
    int status;
    gk::Failure failure;
};

inline void throw_at_program_end() {
    gk::platform::set_end_program_hook([](int status) { throw DoorEnded{status, gk::failure_in_hand()}; });
}

}  // namespace test
