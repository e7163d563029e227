// The wait for a refused lock: it ends when another process lets go, takes
// the lock then so that no third process can have it in between, and hands
// it to the FileLock that retries; when the holder keeps it, the wait ends
// at its deadline with nothing taken.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/error_of.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace {

using gk::platform::FileLock;
using test::error_of;

// Whether a process of its own could take the lock now, asked of the lock
// file directly so that nothing of this program's is disturbed.
bool free_for_another_node() {
    int fd = ::open("SHARED.DAT.LCK", O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    bool taken = ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
    ::close(fd);
    return taken;
}

class LockWait : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
    void TearDown() override {
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
    }

    // Another node takes the lock and keeps it for `seconds`.
    void hold_elsewhere(double seconds) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        holder_ = ::fork();
        ASSERT_GE(holder_, 0);
        if (holder_ == 0) {
            {
                FileLock held("SHARED.DAT");
                (void)!::write(ready[1], "x", 1);
                ::usleep(static_cast<useconds_t>(seconds * 1e6));
            }
            ::_exit(0);
        }
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }

    test::TempDir dir;
    pid_t holder_ = -1;
};

TEST_F(LockWait, TakesTheLockWhenItIsLetGoAndHandsItToTheRetry) {
    hold_elsewhere(0.2);
    ASSERT_EQ(error_of([] { FileLock mine("SHARED.DAT"); }), 70);
    gk::platform::wait_for_refused_lock(30);
    EXPECT_FALSE(free_for_another_node()) << "the lock came free and was not taken";
    {
        FileLock mine("SHARED.DAT");
        EXPECT_FALSE(free_for_another_node());
    }
    EXPECT_TRUE(free_for_another_node());
}

TEST_F(LockWait, EndsAtItsDeadlineWhileTheHolderKeepsIt) {
    hold_elsewhere(60);
    ASSERT_EQ(error_of([] { FileLock mine("SHARED.DAT"); }), 70);
    gk::platform::wait_for_refused_lock(0.1);
    EXPECT_EQ(error_of([] { FileLock mine("SHARED.DAT"); }), 70);
}

TEST_F(LockWait, EveryHeldLockIsLetGoAtOnce) {
    FileLock mine("SHARED.DAT");
    ASSERT_FALSE(free_for_another_node());
    gk::platform::release_file_locks();
    EXPECT_TRUE(free_for_another_node());
}

}  // namespace
