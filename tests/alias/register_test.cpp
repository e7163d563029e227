// The alias register: its lines, the look-ups, and appends from several
// nodes at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "alias/register_lines.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace {

using gk::USR;
using gk::VAR;
using gk::alias::Registration;

// One register line and what it must parse to; an empty optional in fields marks a line that must
// be refused.
struct LineCase {
    const char* name;
    std::string line;
    std::optional<std::vector<std::string>> fields;
};

class RegisterLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RegisterLine, Fields) {
    std::optional<Registration> read = gk::alias::parse_registration(GetParam().line);
    // The two sides must agree on whether there is a registration before the fields are compared.
    // The fatal check and the return below it keep an empty optional from being dereferenced.
    ASSERT_EQ(read.has_value(), GetParam().fields.has_value());
    if (!read) return;
    std::vector<std::string> fields = {read->first, read->last, read->alias_first, read->alias_last};
    EXPECT_EQ(fields, *GetParam().fields);
}

// A registration has exactly four fields, so three commas alone give four empty ones. Blanks
// before a field are dropped while those after it stay: ", DOE ," reads as "DOE " with its last
// blank.
const LineCase kLineCases[] = {
    {"FourFields", "JOHN,DOE,Joe,Smith", std::vector<std::string>{"JOHN", "DOE", "Joe", "Smith"}},
    {"LeadingSpacesSkippedTrailingKept", "  JOHN, DOE ,Joe,   Smith",
     std::vector<std::string>{"JOHN", "DOE ", "Joe", "Smith"}},
    {"EmptyFields", ",,,", std::vector<std::string>{"", "", "", ""}},
    {"ThreeFieldsAreNoRegistration", "JOHN,DOE,Joe", std::nullopt},
    {"FiveFieldsAreNoRegistration", "JOHN,JR,DOE,Joe,Smith", std::nullopt},
    {"EmptyLineIsNoRegistration", "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegisterLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a registration as a line and reads it back. A comma, CR, LF or 0x1A inside a name comes
// back as a blank, so it can neither add a field nor end the line: "DOE\r\nX" returns with two
// blanks between E and X.
TEST(RegisterField, NoNameLeavesItsField) {
    Registration names{" O,BRIEN", "DOE\r\nX", "A\x1a", "B,C"};
    std::optional<Registration> read = gk::alias::parse_registration(gk::alias::registration_line(names));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first, "O BRIEN");
    EXPECT_EQ(read->last, "DOE  X");
    EXPECT_EQ(read->alias_first, "A") << "an alias keeps no blank at its end";
    EXPECT_EQ(read->alias_last, "B C");
}

// Gives a test its own directory and a known caller, JOHN DOE. The tests reach the register both
// through dir and by its bare name, and rely on both meaning the same file.
class Register : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        VAR.ALIAS_FILE_S = "ZILCHO.ALS";
        USR.FIRST_NAME_S = "JOHN";
        USR.LAST_NAME_S = "DOE";
    }
    void TearDown() override { test::reset_kit_state(); }
    test::TempDir dir;
};

// A line no registration wrote (a hand edit, a name with a comma from an
// older register) costs only itself: the registrations after it are found.
TEST_F(Register, AMangledLineHidesNoOtherRegistration) {
    // The first line splits into five fields and the second into one, so neither is a
    // registration. The two good lines come after them, where a look-up that stopped at a bad line
    // would miss them.
    dir.write("ZILCHO.ALS", "JANE,X,ROE,Big,Al\r\ngarbage\r\nJOHN,DOE,Old,Timer\r\nMAX,MOE,Jo,Jo\r\n");
    int16_t found = 0;
    GET_ALIAS(found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(USR.ALIAS_S, "Old Timer");
    int16_t taken = 0;
    USR.ALIAS_S = "Jo Jo";
    CHECK_ALIAS(taken);
    EXPECT_EQ(taken, -1);
    // "Big Al" stands in the last two fields of the five-field line; since that line does not
    // count, the alias is still free.
    USR.ALIAS_S = "Big Al";
    CHECK_ALIAS(taken);
    EXPECT_EQ(taken, 0);
}

TEST_F(Register, LookUpsInAMissingRegisterFindNothing) {
    // Both start at 1, which is neither the 0 nor the -1 the look-ups answer with, so a look-up
    // that left its argument untouched would fail the test.
    int16_t found = 1, taken = 1;
    GET_ALIAS(found);
    USR.ALIAS_S = "Joe Smith";
    CHECK_ALIAS(taken);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(USR.ALIAS_S, "Joe Smith");
}

TEST_F(Register, TheCallersNameMatchesExactly) {
    dir.write("ZILCHO.ALS", "John,Doe,Old,Timer\r\n");
    int16_t found = 0;
    GET_ALIAS(found);
    EXPECT_EQ(found, 0);
}

TEST_F(Register, AnAppendStartsALineOfItsOwn) {
    USR.ALIAS_FIRST_S = "Joe";
    USR.ALIAS_LAST_S = "Smith";
    // The old file may stop without a line end, with a bare 0x1A, or with CR LF and 0x1A. The
    // append must produce the same bytes for all three: one CR LF between the lines and no 0x1A
    // left.
    for (const std::string ending : {"", "\x1a", "\r\n\x1a"}) {
        dir.write("ZILCHO.ALS", "JANE,ROE,Big,Al" + ending);
        PUT_ALIAS();
        EXPECT_EQ(dir.read("ZILCHO.ALS"), "JANE,ROE,Big,Al\r\nJOHN,DOE,Joe,Smith\r\n") << "ending " << ending.size();
    }
}

// A node that waits for the lock: the pipe says when it has it.
pid_t hold_lock_for(double seconds) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        gk::platform::FileLock lock("ZILCHO.ALS");
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has written its byte, which it does after taking the lock. Without
    // this the parent could append before the lock was held, and the test would prove nothing.
    if (::read(ready[0], &byte, 1) != 1) return -1;
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

int exit_status(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal reports
    // -1 and cannot pass for a 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Register, AnAppendWaitsForTheLockAnotherNodeHolds) {
    USR.MULTI_NODE = 1;
    USR.ALIAS_FIRST_S = "Joe";
    USR.ALIAS_LAST_S = "Smith";
    int pauses = 0;
    // The hook counts the pauses and also really sleeps; the lock is held for half a second of
    // real time, so pauses that returned at once would not bring its release nearer.
    gk::platform::set_pause_hook([&](double seconds) {
        ++pauses;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    });
    pid_t other = hold_lock_for(0.5);
    ASSERT_GT(other, 0);
    PUT_ALIAS();
    EXPECT_EQ(exit_status(other), 0);
    EXPECT_GE(pauses, 3) << "the append did not wait for the lock";
    EXPECT_EQ(dir.read("ZILCHO.ALS"), "JOHN,DOE,Joe,Smith\r\n");
    EXPECT_EQ(USR.ERR_CONTEXT, 0);
}

// Several nodes registering callers at the same moment: every line arrives
// whole, none is lost.
TEST_F(Register, AppendsFromSeveralNodesLoseNothing) {
    constexpr int kNodes = 4, kCallers = 40;
    USR.MULTI_NODE = 1;
    gk::platform::set_pause_hook(
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); });
    std::vector<pid_t> nodes;
    for (int node = 1; node <= kNodes; ++node) {
        pid_t child = ::fork();
        // Each child has its own copy of USR after the fork, so the names set here do not disturb
        // the other nodes. It leaves by ::_exit because returning would carry it into the
        // fixture's teardown and the rest of the test run.
        if (child == 0) {
            for (int caller = 1; caller <= kCallers; ++caller) {
                USR.FIRST_NAME_S = "NODE" + std::to_string(node);
                USR.LAST_NAME_S = "CALLER" + std::to_string(caller);
                USR.ALIAS_FIRST_S = "Alias" + std::to_string(node);
                // The hundred x's make the lines long, and the node and caller numbers make each
                // one different, so a lost line leaves the set below 4 * 40 = 160.
                USR.ALIAS_LAST_S = std::string(100, 'x') + std::to_string(caller);
                PUT_ALIAS();
            }
            ::_exit(0);
        }
        nodes.push_back(child);
    }
    // All the children must have finished before the register is read, or lines still on their way
    // would count as lost.
    for (pid_t child : nodes) EXPECT_EQ(exit_status(child), 0);
    std::set<std::string> lines;
    for (const std::string& line : gk::platform::read_lines("ZILCHO.ALS")) {
        EXPECT_TRUE(gk::alias::parse_registration(line).has_value()) << line;
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kNodes * kCallers));
}

}  // namespace
