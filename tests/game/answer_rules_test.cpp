// The rules of a round apart from the screen: what an answer is, the clues
// of a guess, the score of a round and the secret numbers drawn.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "answer_rules.h"

namespace {

using zilcho::Answer;

struct AnswerCase {
    const char* text;
    Answer kind;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, AreSortedByTheRules) { EXPECT_EQ(zilcho::classify(GetParam().text), GetParam().kind); }

// The cases pin the order of the checks. "Q12" is as long as a guess and still quits, so the first
// letter is judged before length and digits. "012" is a guess although a secret never starts with
// zero.
INSTANTIATE_TEST_SUITE_P(Cases, Answers,
                         ::testing::Values(AnswerCase{"Q12", Answer::quit}, AnswerCase{"QUIT", Answer::quit},
                                           AnswerCase{"x", Answer::quit}, AnswerCase{"12", Answer::wrong_length},
                                           AnswerCase{"1234", Answer::wrong_length},
                                           AnswerCase{"1A3", Answer::not_digits}, AnswerCase{"1 3", Answer::not_digits},
                                           AnswerCase{"112", Answer::repeated_digit},
                                           AnswerCase{"121", Answer::repeated_digit},
                                           AnswerCase{"012", Answer::guess}, AnswerCase{"987", Answer::guess}));

struct ClueCase {
    zilcho::Digits guess;
    int pico;
    int fermi;
};

class CluesAgainst123 : public ::testing::TestWithParam<ClueCase> {};

TEST_P(CluesAgainst123, CountRightDigitsByPlace) {
    // The secret goes first, the guess second. A digit in its right place counts for fermi alone:
    // {1, 2, 3} gives 3 fermi and no pico.
    zilcho::Clues clues = zilcho::clues_of({1, 2, 3}, GetParam().guess);
    EXPECT_EQ(clues.pico, GetParam().pico);
    EXPECT_EQ(clues.fermi, GetParam().fermi);
}

// For {3, 2, 1} the 2 is in place, giving 1 fermi, while 3 and 1 stand elsewhere, giving 2 pico.
INSTANTIATE_TEST_SUITE_P(Cases, CluesAgainst123,
                         ::testing::Values(ClueCase{{1, 2, 3}, 0, 3}, ClueCase{{3, 2, 1}, 2, 1},
                                           ClueCase{{4, 5, 6}, 0, 0}, ClueCase{{2, 3, 1}, 3, 0},
                                           ClueCase{{0, 1, 2}, 2, 0}, ClueCase{{1, 0, 4}, 0, 1}));

TEST(RoundScore, IsAThousandOverTheGuessNumber) {
    // Fractions are dropped, not rounded: 1000 / 6 is 166.67 and scores 166.
    const int expected[] = {1000, 500, 333, 250, 200, 166, 142, 125, 111, 100,
                            90,   83,  76,  71,  66,  62,  58,  55,  52,  50};
    for (int g = 1; g <= 20; ++g) EXPECT_EQ(zilcho::round_score(g), expected[g - 1]) << "guess " << g;
}

TEST(Secret, HasThreeDifferentDigitsAndNoLeadingZeroAndReachesEveryNumber) {
    std::mt19937 generator(7);
    std::set<int> seen;
    // 20000 draws over 648 numbers come to about 31 for each, so an even draw is most unlikely to
    // miss one.
    for (int i = 0; i < 20000; ++i) {
        zilcho::Digits d = zilcho::draw_secret(generator);
        ASSERT_NE(d[0], 0);
        ASSERT_TRUE(d[0] != d[1] && d[1] != d[2] && d[0] != d[2]) << d[0] << d[1] << d[2];
        // The digits are packed into one number, {1, 0, 4} becoming 104, so the set counts
        // different secrets.
        seen.insert(100 * d[0] + 10 * d[1] + d[2]);
    }
    EXPECT_EQ(seen.size(), 648u);  // 9 * 9 * 8
}

}  // namespace
