// The SysOp's keys during a pause, on a pty as the SysOp's terminal. The
// console is opened once a program, so the case runs in a child process.
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/state.h"
#include "platform/console.h"
#include "platform/wait.h"
#include "support/door_end.h"
#include "support/kit_state.h"

namespace {

TEST(PauseKeys, SysOpKeysTypedDuringAPauseWaitForTheInputPath) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Empties the output buffers before the fork, so that the child does not hold a second copy of
    // unwritten text.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        test::reset_kit_state();
        ::setenv("GATKIT_CONSOLE", name, 1);
        gk::platform::open_console();
        gk::platform::flush_console();
        double seconds = 1.5;
        DELAY_TIME(seconds);
        // Leaves at once, without the test framework's cleanup running a second time in the child.
        // The exit status carries the result to the parent.
        std::_Exit(GATEKIT_VAR.TYPE_AHEAD_S == "ab" ? 0 : 1);
    }
    // Typed once the pause has begun; the drawing is read away meanwhile.
    ::usleep(300000);
    // At 0.3 seconds the pause of 1.5 seconds is still running, so the keys arrive inside it.
    ASSERT_EQ(::write(master, "ab", 2), 2);
    char drawn[4096];
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        pollfd output{master, POLLIN, 0};
        // Unread drawing could fill the terminal's buffer and block the child. The short wait also
        // keeps this loop from spinning.
        if (::poll(&output, 1, 50) > 0) (void)::read(master, drawn, sizeof drawn);
    }
    ::close(master);
    ::close(slave);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PauseKeys, AHangUpSignalEndsThePauseAndTheDoorAtOnce) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        test::reset_kit_state();
        ::setenv("GATKIT_CONSOLE", "none", 1);
        // The handlers must be in place before the ready byte goes out, or the signal's default
        // action would kill the child.
        gk::platform::catch_hangup_signals();
        (void)!::write(ready[1], "r", 1);
        try {
            // Far longer than the parent waits, so the pause cannot end in time by itself.
            double seconds = 30;
            DELAY_TIME(seconds);
        } catch (const test::DoorEnded&) {
            std::_Exit(0);
        }
        std::_Exit(1);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::usleep(200000);
    ::kill(child, SIGHUP);
    int status = 0;
    // Waits at most 50 times 0.1 seconds, about 5 seconds.
    for (int waited = 0; waited < 50 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) ::usleep(100000);
    // If the loop already collected the child, this call returns -1 and status keeps its value; 0
    // means that it is still running.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the pause slept on after the hang-up";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the door did not end through the carrier check";
}

}  // namespace
