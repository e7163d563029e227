// The caller's column as the output path counts it: long runs of text, the
// wrap after column 80, control bytes and sequences inside a run, CP437
// bytes above 127, and the same bytes however they are split over writes.
#include "comm/caller_output.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/cp437.h"

namespace {

struct Case {
    const char* name;
    std::string bytes;
    int column;
};

const Case kCases[] = {
    {"text", "Hello", 6},
    {"a full line wraps to the start", std::string(80, 'x'), 1},
    {"past the wrap", std::string(83, 'x'), 4},
    {"CR in a long run", "abcdefghijkl\rmnopqrstuv", 11},
    {"colour code in a long run", "abcdefghij\x1b[0;1;33mklmnopqrst", 21},
    {"position in a long run", "abcdefghijklmnop\x1b[5;40Hqrstuvwxyz", 50},
    {"CP437 bytes take room", gk::cp437("░▒▓█") + "abcdefgh", 13},
    {"bell and DEL", "abcdefgh\ai\x7f", 11},
    {"tab after a long run", "abcdefghijk\tz", 18},
};

class CallerColumnCount : public ::testing::TestWithParam<Case> {};

TEST_P(CallerColumnCount, WholeAndSplitAtEveryByte) {
    const Case& c = GetParam();
    gk::CallerColumn whole;
    whole.advance(c.bytes);
    EXPECT_EQ(whole.column(), c.column);
    for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
        gk::CallerColumn split;
        split.advance(std::string_view(c.bytes).substr(0, at));
        split.advance(std::string_view(c.bytes).substr(at));
        EXPECT_EQ(split.column(), c.column) << "split at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CallerColumnCount, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
