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
#include "score_entry.h"
#include "screen_text.h"
#include "set_lock.h"

namespace zilcho {
namespace {

constexpr int kGuesses = 20;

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

// The entry's place: the prompt and the answer within the 20 columns that
// erasing an entry blanks.
constexpr std::size_t kEntryWidth = 20;

std::string prompt_text(int guess_number) { return "GUESS #" + number_text(guess_number) + ": "; }

void erase_entry(Position prompt) {
    if (plain_caller()) return;
    place(prompt.row, prompt.col);
    piece(std::string(kEntryWidth, ' '), kDefault);
}

void show_clues(const Clues& clues) {
    for (int i = 0; i < clues.pico; ++i) piece("PICO ", kGreen);
    for (int i = 0; i < clues.fermi; ++i) piece("FERMI ", kMagenta);
    if (clues.pico == 0 && clues.fermi == 0) piece("ZILCHO", kWhite);
}

void finish_round() {
    ++game().round;
    GATEKIT_USR.SCORE_FIELD1_S = number_text(game().round);
    store_entry();
}

// One line typed at the answer's place, no longer than the place holds. A
// caller without ANSI gets no line end, so that the clues follow on the
// guess's own line; the echoed Enter took that caller's cursor back to the
// line's start.
void read_entry(const std::string& prompt) {
    auto& usr = GATEKIT_USR;
    usr.INPUT_LIMIT = static_cast<int16_t>(kEntryWidth - prompt.size());
    if (plain_caller()) IN_PUT_NCR();
    else IN_PUT();
}

// Reads the answer to guess g at its prompt; an empty answer is read again
// where the answer goes (for a caller without ANSI, after the prompt written
// again over itself).
std::string read_answer(int guess_number, Position prompt) {
    auto& usr = GATEKIT_USR;
    const std::string text = prompt_text(guess_number);
    place(prompt.row, prompt.col);
    usr.FORE_COLOR = kWhite;
    usr.OUT_TEXT_S = text;
    read_entry(text);
    while (usr.IN_TEXT_S.empty()) {
        place(prompt.row, static_cast<int16_t>(prompt.col + text.size()));
        if (plain_caller()) {
            usr.FORE_COLOR = kWhite;
            usr.OUT_TEXT_S = text;
        }
        read_entry(text);
    }
    return usr.IN_TEXT_S;
}

// For a caller without ANSI, whose echoed Enter went back to the line's
// start, the guess's line is written again for its verdict to follow.
void rewrite_plain_entry(int guess_number, const std::string& answer) {
    if (!plain_caller()) return;
    piece(prompt_text(guess_number), kWhite);
    piece(answer, kCyan);
}

// Asks for guess g until the caller gives a valid guess or quits.
Guess ask(int guess_number, const Digits& secret) {
    GATEKIT_USR.IN_TEXT_S.clear();
    const Position prompt = prompt_position(guess_number);
    if (!plain_caller() || guess_number == 1) {
        place(19, 23);
        piece("Enter your Guess or 'q' to quit.                   ", kMagenta);
        end_plain_line();
    }
    for (;;) {
        std::string answer = read_answer(guess_number, prompt);
        const auto answer_col = static_cast<int16_t>(prompt.col + number_text(guess_number).size() + 13);
        if (!plain_caller()) {
            place(prompt.row, answer_col);
            piece(" ", kDefault);
        }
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
        rewrite_plain_entry(guess_number, answer);
        if (clues.fermi == 3) {
            place(prompt.row, answer_col);
            piece(" You GOT IT !!!!", kRed);
            end_plain_line();
            if (game().message_shown) clear_message_rows();
            return Guess::found;
        }
        if (plain_caller()) piece(" ", kDefault);
        show_clues(clues);
        end_plain_line();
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

// The round's first screen: the board, and under it the round's number (a
// caller with ANSI gets the number first, the board drawn above it).
void round_screen() {
    CLR_SCRN();
    if (plain_caller()) draw_board();
    place(15, 5);
    line("OK.  I have a number in mind for round" + number_text(game().round) + " of 3.", kCyan);
    if (!plain_caller()) draw_board();
}

// One round; false when the caller quit it.
bool play_round() {
    auto& usr = GATEKIT_USR;
    usr.IN_TEXT_S.clear();
    usr.KEY_HIT_S.clear();
    const Digits secret = draw_secret(seeded_generator());
    round_screen();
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

// A typed character answers; Enter, other control characters and the
// escape that starts an arrow key's sequence do not.
bool answers_question(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' && static_cast<unsigned char>(key[0]) < 127;
}

// "N" or "n" ends the set, any other character plays on. What was typed
// after the answer ("es" of "yes") is thrown away, not taken as a guess.
bool another_round_wanted() {
    auto& usr = GATEKIT_USR;
    usr.IN_TEXT_S.clear();
    centred_piece(20, "Do You want to play again (y/n) ? ", kGreen);
    std::string key;
    do {
        usr.KEY_HIT_S.clear();
        while (usr.KEY_HIT_S.empty()) GET_INKEY();
        key = usr.KEY_HIT_S;
    } while (!answers_question(key));
    FLUSH_BUFFER();
    end_plain_line();
    return key != "N" && key != "n";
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
    SetLock set(GATEKIT_USR.FULL_NAME_S);
    if (!set.held()) {
        playing_elsewhere_screen();
        return;
    }
    catch_up();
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
