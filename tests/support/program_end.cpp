/*
 * Turns the exception thrown at the program's end into a plain status for the caller.
 */
#include "support/program_end.h"

#include "support/door_end.h"

namespace test {

int ended_status(const std::function<void()>& step) {
    throw_at_program_end();
    try {
        step();
    } catch (const DoorEnded& end) {
        return end.status;
    }
    return kDidNotEnd;
}

}  // namespace test
