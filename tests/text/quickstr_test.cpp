/*
 * Sorts lists of texts with QUICKSTR by the number they begin with, highest first. Element 0 takes
 * no part: count says how many entries from index 1 on are sorted, so a list needs count + 1
 * elements. A count that is too large ends in DoorEnded with the list unchanged.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/state.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "base/numtext.h"

namespace {

class Quickstr : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
};

TEST_F(Quickstr, SortsByLeadingNumberHighestFirst) {
    std::vector<std::string> texts{"unused", "5 JOE", "50 ANN", "7 SUE"};
    int16_t count = 3;
    QUICKSTR(texts, count);
    EXPECT_EQ(texts, (std::vector<std::string>{"unused", "50 ANN", "7 SUE", "5 JOE"}));
}

TEST_F(Quickstr, CountsBelowTwoChangeNothing) {
    for (int16_t count : {-1, 0, 1}) {
        std::vector<std::string> texts{"x", "1", "9"};
        QUICKSTR(texts, count);
        EXPECT_EQ(texts, (std::vector<std::string>{"x", "1", "9"})) << count;
    }
    std::vector<std::string> none;
    // A count of 1 passes even with no element at all, because there is nothing to sort.
    int16_t one = 1;
    QUICKSTR(none, one);
    EXPECT_TRUE(none.empty());
}

TEST_F(Quickstr, CountBeyondTheTextsIsRefusedBeforeAnythingMoves) {
    std::vector<std::string> texts{"", "1", "9"};
    int16_t count = 3;
    try {
        QUICKSTR(texts, count);
        FAIL() << "no failure";
    } catch (const test::DoorEnded& end) {
        EXPECT_EQ(end.failure.number, 9);
        EXPECT_EQ(end.failure.site, 61260);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"", "1", "9"}));
}

TEST_F(Quickstr, ManyEntriesWithRepeatsComeOutInOrder) {
    // The fixed seed gives the same list on each run. The 500 entries share 60 numbers, -20 to 39,
    // so repeats are certain.
    std::mt19937 random(37);
    std::vector<std::string> texts{"head"};
    for (int i = 0; i < 500; ++i) texts.push_back(std::to_string(static_cast<int>(random() % 60) - 20) + " entry" + std::to_string(i));
    texts.push_back("no number");
    texts.push_back("  12.5 spaced");
    std::vector<std::string> before(texts.begin() + 1, texts.end());
    int16_t count = static_cast<int16_t>(texts.size() - 1);
    QUICKSTR(texts, count);
    EXPECT_EQ(texts[0], "head");
    std::vector<std::string> after(texts.begin() + 1, texts.end());
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                               [](const std::string& a, const std::string& b) { return gk::text_value(a) > gk::text_value(b); }));
    // Entries with equal numbers may come out in either order; sorting both lists as plain text
    // checks that none was lost or doubled.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

}  // namespace
