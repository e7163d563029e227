// The SysOp's keys during a pause, on a pty as the SysOp's terminal. The
// console is opened once a program, so the case runs in a child process.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/state.h"
#include "platform/console.h"
#include "support/kit_state.h"

namespace {

TEST(PauseKeys, SysOpKeysTypedDuringAPauseWaitForTheInputPath) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        test::reset_kit_state();
        ::setenv("GATKIT_CONSOLE", name, 1);
        gk::platform::open_console();
        gk::platform::flush_console();
        double seconds = 1.5;
        DELAY_TIME(seconds);
        std::_Exit(GATEKIT_VAR.TYPE_AHEAD_S == "ab" ? 0 : 1);
    }
    // Typed once the pause has begun; the drawing is read away meanwhile.
    ::usleep(300000);
    ASSERT_EQ(::write(master, "ab", 2), 2);
    char drawn[4096];
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        pollfd output{master, POLLIN, 0};
        if (::poll(&output, 1, 50) > 0) (void)::read(master, drawn, sizeof drawn);
    }
    ::close(master);
    ::close(slave);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
