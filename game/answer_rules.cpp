/*
 * Draws the secret, sorts typed text into kinds of answer and counts clues, with no state but the
 * caller's generator; digits_of checks nothing, so only text that classify calls a guess may reach
 * it.
 */
#include "answer_rules.h"

namespace zilcho {
namespace {

int draw_digit(std::mt19937& generator) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return static_cast<int>(uniform(generator) * 10);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Digits draw_secret(std::mt19937& generator) {
    Digits d{draw_digit(generator), 0, 0};
    for (std::size_t i = 1; i < 3; ++i) {
        for (;;) {
            d[i] = draw_digit(generator);
            // Stands between the draw and the comparison: after a first digit of 0, a second digit
            // of 1 counts as a repeat and is drawn again.
            if (d[0] == 0) d[0] = 1;
            bool repeats = false;
            for (std::size_t earlier = 0; earlier < i; ++earlier) repeats = repeats || d[i] == d[earlier];
            if (!repeats) break;
        }
    }
    return d;
}

Answer classify(const std::string& answer) {
    // Tested before the length, so "q" and "quit" both quit.
    if (!answer.empty() && (answer[0] == 'Q' || answer[0] == 'q' || answer[0] == 'X' || answer[0] == 'x'))
        return Answer::quit;
    if (answer.size() != 3) return Answer::wrong_length;
    for (char c : answer)
        if (!is_digit(c)) return Answer::not_digits;
    if (answer[0] == answer[1] || answer[1] == answer[2] || answer[0] == answer[2]) return Answer::repeated_digit;
    return Answer::guess;
}

Clues clues_of(const Digits& secret, const Digits& guess) {
    Clues clues;
    // With no digit repeated, each secret digit matches at most once: secret 123 and guess 325
    // give one fermi (2) and one pico (3).
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (secret[i] == guess[j]) ++(i == j ? clues.fermi : clues.pico);
    return clues;
}

Digits digits_of(const std::string& answer) { return {answer[0] - '0', answer[1] - '0', answer[2] - '0'}; }

int round_score(int guess_number) { return 1000 / guess_number; }

}  // namespace zilcho
