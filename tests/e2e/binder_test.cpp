// A door program finds and binds the kit at start, or stops with a clear
// message before it writes anything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

// Bound, ZILCHO goes on to start the door, which stops at once with status 1
// for want of its configuration file; the binder's own refusals are status 3.
constexpr int kBound = 1;

struct BinderCase {
    const char* name;
    std::map<std::string, std::string> environment;
    int exit_status;
    const char* message;  // expected on standard error; "" for none
    friend void PrintTo(const BinderCase& c, std::ostream* os) { *os << c.name; }
};

class Binder : public ::testing::TestWithParam<BinderCase> {};

TEST_P(Binder, FindsChecksAndBindsTheKit) {
    test::TempDir scratch;
    const BinderCase& c = GetParam();
    test::ProgramResult result = test::run_program(ZILCHO_PROGRAM, {}, c.environment);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.out, "");
    if (*c.message) {
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_THAT(result.err, HasSubstr("zilcho: "));
    } else {
        EXPECT_THAT(result.err, ::testing::Not(HasSubstr("zilcho: "))) << "the binder complained";
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the program wrote files";
}

const std::string kKit = KIT_DIRECTORY;
const std::string kOther = OTHER_BUILD_DIRECTORY;
const std::string kIncomplete = INCOMPLETE_DIRECTORY;

INSTANTIATE_TEST_SUITE_P(
    Cases, Binder,
    ::testing::Values(
        BinderCase{"ThroughLib", {{"LIB", kKit}, {"PATH", "/usr/bin:/bin"}}, kBound, ""},
        BinderCase{"ThroughLibWrittenTheDosWay", {{"LIB", kKit + "\\"}, {"PATH", "/bin"}}, kBound, ""},
        BinderCase{"ThroughPath", {{"PATH", "/usr/bin:" + kKit + ":/bin"}}, kBound, ""},
        BinderCase{"LibWithoutKitFallsBackToPath", {{"LIB", "/nonexistent"}, {"PATH", kKit}}, kBound, ""},
        BinderCase{"ThroughTheSystemsLoader", {{"LIB", "/nonexistent"}, {"PATH", "/bin"}, {"LD_LIBRARY_PATH", kKit}},
                   kBound, ""},
        BinderCase{"Missing", {{"LIB", "/nonexistent"}, {"PATH", "/usr/bin:/bin"}}, 3,
                   "cannot find libgatkit37.so"},
        BinderCase{"AnotherBuild", {{"LIB", kOther}, {"PATH", kKit}}, 3, "is another build of the kit"},
        BinderCase{"MissingSymbol", {{"LIB", kIncomplete}}, 3, "is not a complete GATKIT37 library"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
