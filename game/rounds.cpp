#include "rounds.h"

#include <gatkit37/gatkit37.h>

#include <cstdlib>
#include <random>
#include <string>

#include "answer_rules.h"
#include "board.h"
#include "daily_limit.h"
#include "game_state.h"
#include "message_rows.h"
#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int kGuesses = 20;
constexpr int16_t kLastRound = 3;

enum class Guess { found, missed, quit };

// The generator of the secret numbers, seeded from the time of day at every
// round. ZILCHO_SEED (for tests) seeds it once instead, so that a run's
// secrets repeat from run to run.
std::mt19937& seeded_generator() {
    static std::mt19937 generator;
    static const char* fixed_seed = std::getenv("ZILCHO_SEED");
    static bool seeded = false;
    if (fixed_seed == nullptr) {
        GETTIME();
        generator.seed(static_cast<std::mt19937::result_type>(GATEKIT_USR.NOW_SECS * 100));
    } else if (!seeded) {
        generator.seed(static_cast<std::mt19937::result_type>(std::strtoul(fixed_seed, nullptr, 10)));
        seeded = true;
    }
    return generator;
}

void erase_entry(Position prompt) {
    place(prompt.row, prompt.col);
    piece(std::string(20, ' '), kDefault);
}

void show_clues(const Clues& clues) {
    for (int i = 0; i < clues.pico; ++i) piece("PICO ", kGreen);
    for (int i = 0; i < clues.fermi; ++i) piece("FERMI ", kMagenta);
    if (clues.pico == 0 && clues.fermi == 0) piece("ZILCHO", kWhite);
}

void finish_round() {
    ++game().round;
    GATEKIT_USR.SCORE_FIELD1_S = number_text(game().round);
}

// Reads the answer to guess g at its prompt; an empty answer is read again
// after the prompt.
std::string read_answer(int guess_number, Position prompt) {
    auto& usr = GATEKIT_USR;
    place(prompt.row, prompt.col);
    usr.FORE_COLOR = kWhite;
    usr.OUT_TEXT_S = "GUESS #" + number_text(guess_number) + ": ";
    IN_PUT();
    while (usr.IN_TEXT_S.empty()) {
        place(prompt.row, static_cast<int16_t>(prompt.col + 11));
        IN_PUT();
    }
    return usr.IN_TEXT_S;
}

// Asks for guess g until the caller gives a valid guess or quits.
Guess ask(int guess_number, const Digits& secret) {
    GATEKIT_USR.IN_TEXT_S.clear();
    const Position prompt = prompt_position(guess_number);
    place(19, 23);
    piece("Enter your Guess or 'q' to quit.                   ", kMagenta);
    for (;;) {
        std::string answer = read_answer(guess_number, prompt);
        const auto answer_col = static_cast<int16_t>(prompt.col + number_text(guess_number).size() + 13);
        place(prompt.row, answer_col);
        piece(" ", kDefault);
        switch (classify(answer)) {
            case Answer::quit:
                CLR_SCRN();
                return Guess::quit;
            case Answer::wrong_length:
                erase_entry(prompt);
                complain("Try guessing a 3-Digit number.");
                continue;
            case Answer::not_digits:
                complain("WHAT????", kRed);
                continue;
            case Answer::repeated_digit:
                erase_entry(prompt);
                complain("Oh, You forgot there are no 2 digits the same.");
                continue;
            case Answer::guess:
                break;
        }
        Clues clues = clues_of(secret, digits_of(answer));
        if (clues.fermi == 3) {
            place(prompt.row, answer_col);
            piece(" You GOT IT !!!!", kRed);
            return Guess::found;
        }
        show_clues(clues);
        if (game().message_shown) clear_message_rows();
        return Guess::missed;
    }
}

void round_won(int guess_number) {
    int score = round_score(guess_number);
    game().set_score += score;
    finish_round();
    centred_line(19, "Your score for this game is" + number_text(score), kWhite);
}

void round_lost(const Digits& secret) {
    centred_line(19, "OH WELL, that was 20 guesses.  My number was" +
                         number_text(100 * secret[0] + 10 * secret[1] + secret[2]), kWhite);
    finish_round();
    centred_line(20, "Sorry but you got ZILCHO this time......", kDefault);
    place(22, 1);
    ENTER();
    clear_message_rows();
}

// One round; false when the caller quit it.
bool play_round() {
    auto& usr = GATEKIT_USR;
    usr.IN_TEXT_S.clear();
    usr.KEY_HIT_S.clear();
    const Digits secret = draw_secret(seeded_generator());
    CLR_SCRN();
    place(15, 5);
    line("OK.  I have a number in mind for round" + number_text(game().round) + " of 3.", kCyan);
    draw_board();
    for (int guess_number = 1; guess_number <= kGuesses; ++guess_number) {
        switch (ask(guess_number, secret)) {
            case Guess::quit: return false;
            case Guess::found: round_won(guess_number); return true;
            case Guess::missed: break;
        }
    }
    round_lost(secret);
    return true;
}

bool another_round_wanted() {
    auto& usr = GATEKIT_USR;
    usr.IN_TEXT_S.clear();
    centred_piece(20, "Do You want to play again (y/n) ? ", kGreen);
    usr.KEY_HIT_S.clear();
    while (usr.KEY_HIT_S.empty()) GET_INKEY();
    return usr.KEY_HIT_S != "N" && usr.KEY_HIT_S != "n";
}

void end_of_set() {
    centred_line(20, "I hope you had fun.  See You tomorrow.", kDefault);
    GATEKIT_USR.CENTER_TEXT = 1;
    line(" Your total score for this set is" + number_text(static_cast<long long>(game().set_score)), kYellow);
    ENTER();
    GATEKIT_USR.SCORE_FIELD1_S = number_text(game().round);
}

}  // namespace

void play() {
    for (;;) {
        if (game().play_blocked || game().round > kLastRound) {
            limit_screen();
            return;
        }
        if (!play_round() || game().round > kLastRound || !another_round_wanted()) break;
    }
    end_of_set();
}

}  // namespace zilcho
