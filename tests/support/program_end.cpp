#include "support/program_end.h"

#include "platform/process.h"

namespace test {

int ended_status(const std::function<void()>& step) {
    gk::platform::set_end_program_hook([](int status) { throw ProgramEnded{status}; });
    int status = kDidNotEnd;
    try {
        step();
    } catch (const ProgramEnded& end) {
        status = end.status;
    }
    gk::platform::set_end_program_hook({});
    return status;
}

}  // namespace test
