// Eight nodes posting to one table at once, as processes of their own: with
// MULTI.NODE 1 every post survives, and the table can be read whole at any
// moment.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "score/score_fixture.h"
#include "score/score_table.h"

namespace {

using gk::USR;

constexpr int kNodes = 8;
constexpr int kPlayersPerNode = 100;

// One node: a hundred players, each looked up (a new entry) and given a score.
// A node that cannot have the lock ends its door (on a moving clock, so that
// the closing screen's pauses pass). Without syncs a node holds the lock for
// the read and the write alone, so that eight slow nodes (a sanitizer build
// on two cores) do not keep one waiting past its retries.
[[noreturn]] void run_node(int node) {
    int status = 0;
    gk::platform::set_syncs(false);
    try {
        USR.MULTI_NODE = 1;
        USR.ALIAS_S.clear();
        for (int n = 0; n < kPlayersPerNode; ++n) {
            USR.FULL_NAME_S = "Node " + std::to_string(node) + " Player " + std::to_string(n);
            USR.SCORE = 0;
            GET_SCORE();
            USR.SCORE = node * kPlayersPerNode + n + 1;
            PUT_SCORE();
            // A game between two posts, a little longer on every node so
            // that the nodes do not march in step: without it eight nodes
            // keep the table locked end to end, and on a slow machine one
            // that waits can miss the lock at every one of its retries.
            ::usleep(static_cast<useconds_t>(60000 + 5000 * node));
        }
    } catch (const test::DoorEnded&) {
        status = 1;
    }
    ::_exit(status);
}

class ScoreNodes : public test::ScoreTable {};

TEST_F(ScoreNodes, EightNodesLoseNoPostAndTheFileStaysReadable) {
    dir.write("ZILCHO.LDR", test::score_file(" 1000, 10, 0, 0, 1, 1, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994", {}));
    std::vector<pid_t> nodes;
    for (int node = 0; node < kNodes; ++node) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            use_moving_clock();
            run_node(node);
        }
        nodes.push_back(pid);
    }
    int reads = 0;
    int failed_reads = 0;
    for (int running = kNodes; running > 0;) {
        try {
            gk::score::parse_score_table(gk::platform::read_lines("ZILCHO.LDR"));
            ++reads;
        } catch (const gk::KitError&) {
            ++failed_reads;
        }
        running = 0;
        for (pid_t pid : nodes) {
            // Asked without reaping: the node's status is taken below.
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
                ++running;
        }
    }
    for (pid_t pid : nodes) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a node ended the door";
    }
    EXPECT_GT(reads, 1);
    EXPECT_EQ(failed_reads, 0) << "of " << reads << " reads while the nodes posted";

    gk::score::ScoreTable table = gk::score::parse_score_table(gk::platform::read_lines("ZILCHO.LDR"));
    ASSERT_EQ(table.stored, kNodes * kPlayersPerNode);
    std::set<std::string> entries(table.entries.begin() + 1, table.entries.begin() + 1 + table.stored);
    for (int node = 0; node < kNodes; ++node)
        for (int n = 0; n < kPlayersPerNode; ++n)
            EXPECT_EQ(entries.count(std::to_string(node * kPlayersPerNode + n + 1) + ",Node " + std::to_string(node) +
                                    " Player " + std::to_string(n) + ",,,,06-15-1994"),
                      1u)
                << "node " << node << " player " << n;
}

}  // namespace
