// ZILCHO's rounds played on a pty by a scripted caller who reads the screen:
// every answer rule with its place on the board, a lost round, the scores of
// won rounds, quitting.
#include <gtest/gtest.h>


#include "zilcho_caller.h"

namespace {

using test::Clue;
using test::number_text;
using test::prompt_spot;
using test::prompt_text;

constexpr const char* kSeed = "4711";

class Rounds : public test::Zilcho {
protected:
    void expect_entry_erased(int g) {
        test::Spot spot = prompt_spot(g);
        EXPECT_EQ(screen().text_at(spot.row, spot.col + 11, 9), "         ") << shown();
    }

    // Loses round 1 with twenty guesses of 012, which never wins (the number
    // never starts with 0); returns the number the game then names.
    std::string lose_first_round(bool check_each_prompt = false) {
        to_board();
        for (int g = 1; g <= 20; ++g) answer(g, "012");
        const std::string lost = "OH WELL, that was 20 guesses.  My number was ";
        expect_at(19, centred_col(lost + "123"), lost);
        for (int g = 1; check_each_prompt && g <= 20; ++g)
            EXPECT_EQ(screen().text_at(prompt_spot(g).row, prompt_spot(g).col, static_cast<int>(prompt_text(g).size()) + 3),
                      prompt_text(g) + "012")
                << "guess " << g << "\n" << shown();
        return screen().text_at(19, centred_col(lost + "123") + static_cast<int>(lost.size()), 3);
    }

    // A door run again from the start, with a fresh caller.
    void restart(const std::map<std::string, std::string>& environment) {
        door.reset();
        caller = std::make_unique<test::CallerTerminal>();
        start("GR", environment);
    }
};

TEST_F(Rounds, InvalidAnswersAreComplainedAboutAndNeverCountAsGuesses) {
    start();
    to_board();
    // The hint under the board, in magenta.
    expect_at(19, 23, "Enter your Guess or 'q' to quit.");
    EXPECT_EQ(screen().fore(19, 23), 5);
    EXPECT_EQ(screen().fore(4, 5), 7) << "the prompt is white";

    answer(1, "12");
    expect_centred(19, "Try guessing a 3-Digit number.");
    EXPECT_EQ(screen().fore(19, centred_col("Try guessing a 3-Digit number.")), 3);
    answer(1, "");  // the same guess is asked for again
    expect_entry_erased(1);

    answer(1, "1a3");
    expect_centred(19, "WHAT????");
    EXPECT_EQ(screen().fore(19, centred_col("WHAT????")), 1);
    EXPECT_EQ(screen().row(19).find("Try"), std::string::npos) << "the last complaint was not cleared";
    EXPECT_EQ(screen().text_at(4, 16, 3), "1a3") << "the entry stays for WHAT????";

    answer(1, "112");
    const std::string same = "Oh, You forgot there are no 2 digits the same.";
    expect_centred(19, same);
    EXPECT_EQ(screen().fore(19, centred_col(same)), 6) << "after a cleared complaint the colour is cyan";
    expect_entry_erased(1);

    // An empty answer is read again after the prompt, without a new prompt.
    answer(1, "");
    EXPECT_TRUE(caller->wait_until([](const test::TerminalScreen& s) { return s.cursor_row() == 4 && s.cursor_col() == 16; }))
        << shown();
    caller->type("012\r");
    Clue clue = read_clue(1);
    EXPECT_LT(clue.fermi, 3);
    EXPECT_EQ(screen().row(19).find("Oh, You"), std::string::npos) << "a valid guess clears the complaint";
    EXPECT_EQ(screen().text_at(prompt_spot(2).row, prompt_spot(2).col, 11), prompt_text(2));

    // Quitting ends the set at once; the round is played again later.
    answer(2, "Q12");
    expect_centred(20, "I hope you had fun.  See You tomorrow.");
    expect_centred(21, " Your total score for this set is 0", 0);
    EXPECT_EQ(screen().row(4).find_first_not_of(' '), std::string::npos) << "the board was cleared\n" << shown();
    caller->wait_until([](const test::TerminalScreen& s) { return s.dump().find("Press <any key>") != std::string::npos; });
    caller->type(" ");
    choose("3");
    expect_at(15, 5, "OK.  I have a number in mind for round 1 of 3.");
}

TEST_F(Rounds, TheTwentiethWrongGuessLosesTheRoundAndTheRoundCounts) {
    start("GR", {{"ZILCHO_SEED", kSeed}});
    std::string number = lose_first_round(true);
    EXPECT_TRUE(number.size() == 3 && number[0] != '0') << number;
    expect_centred(20, "Sorry but you got ZILCHO this time......");
    expect_at(22, 26, "Press <any key> to continue...");
    caller->type(" ");
    expect_centred(20, "Do You want to play again (y/n) ? ");
    EXPECT_EQ(screen().row(19).find_first_not_of(' '), std::string::npos) << "the message rows are cleared";
    caller->type("y");
    expect_at(15, 5, "OK.  I have a number in mind for round 2 of 3.");
}

struct WinCase {
    int guess_number;
    int score;
};

class Won : public Rounds, public ::testing::WithParamInterface<WinCase> {};

// The number is learnt from a lost round; the same seed gives the door the
// same number again, and the caller wins with it on the guess of the case.
TEST_P(Won, RoundScoresAThousandOverTheGuessNumber) {
    const WinCase& c = GetParam();
    start("GR", {{"ZILCHO_SEED", kSeed}});
    const std::string number = lose_first_round();
    restart({{"ZILCHO_SEED", kSeed}});
    to_board();
    const std::string reversed{number[2], number[1], number[0]};
    std::string unused;
    for (char d = '1'; d <= '9' && unused.size() < 3; ++d)
        if (number.find(d) == std::string::npos) unused += d;
    for (int g = 1; g < c.guess_number; ++g) {
        std::string guess = g == 1 ? reversed : g == 2 ? unused : "012";
        answer(g, guess);
        Clue clue = read_clue(g);
        if (g == 1) {
            EXPECT_EQ(clue, (Clue{2, 1})) << shown();
            int col = test::clue_col(1);
            EXPECT_EQ(screen().text_at(4, col, 16), "PICO PICO FERMI ");
            EXPECT_EQ(screen().fore(4, col), 2);
            EXPECT_EQ(screen().fore(4, col + 10), 5);
        }
        if (g == 2) {
            EXPECT_EQ(screen().text_at(5, test::clue_col(2), 6), "ZILCHO");
            EXPECT_EQ(screen().fore(5, test::clue_col(2)), 7);
        }
    }
    answer(c.guess_number, number);
    test::Spot spot = prompt_spot(c.guess_number);
    expect_at(spot.row, test::clue_col(c.guess_number), "You GOT IT !!!!");
    EXPECT_EQ(screen().fore(spot.row, test::clue_col(c.guess_number)), 1);
    expect_centred(19, "Your score for this game is" + number_text(c.score));
    EXPECT_EQ(screen().fore(19, centred_col("Your score for this game is" + number_text(c.score))), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, Won, ::testing::Values(WinCase{1, 1000}, WinCase{7, 142}, WinCase{20, 50}),
                         [](const auto& info) { return "OnGuess" + std::to_string(info.param.guess_number); });

}  // namespace

namespace {

// What stands on a whole row of the screen: the text at its column and
// nothing else.
std::string alone_at(int col, const std::string& text) { return std::string(static_cast<std::size_t>(col - 1), ' ') + text; }

class Leftovers : public Rounds {
protected:
    void expect_row(int row, int col, const std::string& text) {
        auto shows = [&](const test::TerminalScreen& s) {
            std::string whole = s.row(row);
            whole.erase(whole.find_last_not_of(' ') + 1);
            return whole == alone_at(col, text);
        };
        EXPECT_TRUE(caller->wait_until(shows))
            << "row " << row << " should hold only: " << text << "\n" << shown();
    }
};

TEST_F(Leftovers, ALostRoundLeavesNothingBesideTheEndOfTheSet) {
    start("GR", {{"ZILCHO_SEED", kSeed}});
    lose_first_round();
    any_key();
    expect_centred(20, "Do You want to play again (y/n) ? ");
    caller->type("n");
    const std::string bye = "I hope you had fun.  See You tomorrow.";
    expect_row(20, centred_col(bye), bye);
}

TEST_F(Leftovers, AComplaintIsShownAloneAndClearedWhole) {
    start("GR", {{"ZILCHO_SEED", kSeed}});
    const std::string number = lose_first_round();
    restart({{"ZILCHO_SEED", kSeed}});
    to_board();
    answer(1, "1a3");
    expect_row(19, centred_col("WHAT????"), "WHAT????");
    const std::string same = "Oh, You forgot there are no 2 digits the same.";
    answer(1, "112");
    expect_row(19, centred_col(same), same);
    answer(1, number);
    const std::string won = "Your score for this game is 1000";
    expect_row(19, centred_col(won), won);
}

TEST_F(Leftovers, AnEmptyAnswerIsReadAgainWhereTheAnswerGoes) {
    start();
    to_board();
    for (int g = 1; g <= 9; ++g) answer(g, "012");
    for (int g : {10, 11}) {
        answer(g, "");
        caller->type("012\r");
        test::Spot spot = prompt_spot(g);
        expect_at(spot.row, spot.col, prompt_text(g) + "012");
    }
}

}  // namespace

namespace {

struct AgainCase {
    const char* name;
    const char* keys;  // typed at "play again"
    bool plays;
};

class PlayAgain : public Rounds, public ::testing::WithParamInterface<AgainCase> {};

// Only a typed character answers: Enter and an arrow key are passed over, N
// or n ends the set, another character plays on; what was typed after the
// answer is thrown away, so the next round waits for its first guess.
TEST_P(PlayAgain, OnlyATypedCharacterAnswersAndWhatFollowsItIsDropped) {
    const AgainCase& c = GetParam();
    start("GR", {{"ZILCHO_SEED", kSeed}});
    lose_first_round();
    any_key();
    expect_centred(20, "Do You want to play again (y/n) ? ");
    caller->type("\r\x1b[A");
    caller->settle();
    EXPECT_NE(screen().find_col(20, "Do You want to play again"), 0) << "Enter or an arrow key answered\n" << shown();
    caller->type(c.keys);
    if (!c.plays) {
        expect_centred(20, "I hope you had fun.  See You tomorrow.");
        return;
    }
    expect_at(15, 5, "OK.  I have a number in mind for round 2 of 3.");
    expect_at(4, 5, prompt_text(1));
    caller->settle();
    EXPECT_EQ(screen().text_at(19, 23, 32), "Enter your Guess or 'q' to quit.") << "typed-ahead keys were taken\n"
                                                                            << shown();
    EXPECT_EQ(screen().cursor_row(), 4);
    EXPECT_EQ(screen().cursor_col(), 5 + static_cast<int>(prompt_text(1).size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayAgain,
                         ::testing::Values(AgainCase{"LowerN", "n", false}, AgainCase{"UpperN", "N", false},
                                           AgainCase{"LowerY", "y", true}, AgainCase{"YesAndEnter", "yes\r", true},
                                           AgainCase{"UpperYWithGuess", "Y123\r", true},
                                           AgainCase{"OtherCharacter", "x", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LongCase {
    int guess_number;
    int digits;
};

class LongAnswer : public Rounds, public ::testing::WithParamInterface<LongCase> {};

// However much is typed, the answer stays within its place: the board and
// its frame stand, and the answer, too long, is complained about and erased.
TEST_P(LongAnswer, TakesOnlyWhatFitsTheAnswersPlace) {
    const LongCase& c = GetParam();
    start();
    to_board();
    for (int g = 1; g < c.guess_number; ++g) answer(g, "012");
    answer(c.guess_number, std::string(static_cast<std::size_t>(c.digits), '7'), "");
    test::Spot spot = prompt_spot(c.guess_number);
    const int answer_col = spot.col + static_cast<int>(prompt_text(c.guess_number).size());
    const int room = 20 - static_cast<int>(prompt_text(c.guess_number).size());
    expect_at(spot.row, answer_col, std::string(static_cast<std::size_t>(room), '7'));
    caller->settle();
    EXPECT_EQ(screen().text_at(spot.row, answer_col + room, 1), " ") << shown();
    caller->type("\r");
    expect_centred(19, "Try guessing a 3-Digit number.");
    expect_at(spot.row, spot.col, prompt_text(c.guess_number));
    EXPECT_EQ(screen().text_at(spot.row, answer_col, 20), std::string(20, ' ')) << "the entry was not erased\n" << shown();
    EXPECT_EQ(screen().text_at(2, 30, 11), "Z I L C H O");
    for (int row = 4; row <= 13; ++row) {
        EXPECT_EQ(screen().text_at(row, 2, 1), "║") << row;
        EXPECT_EQ(screen().text_at(row, 38, 1), "│") << row;
        EXPECT_EQ(screen().text_at(row, 74, 1), "║") << row;
    }
    EXPECT_EQ(screen().row(spot.row + 1).find('7'), std::string::npos) << shown();
    answer(c.guess_number, "012");
    read_clue(c.guess_number);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongAnswer, ::testing::Values(LongCase{1, 5000}, LongCase{11, 150}),
                         [](const auto& info) { return "Guess" + std::to_string(info.param.guess_number); });

}  // namespace
