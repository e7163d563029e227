// The rules of a round, apart from the screen: the secret number, what the
// caller's answer is, the clues of a guess and the score of a won round.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace zilcho {

using Digits = std::array<int, 3>;

// Three different digits, the first never 0, drawn from the generator as
// the game always drew them: a digit is the whole part of ten times a
// uniform number in [0, 1); before each later digit a first digit of 0
// becomes 1, and a digit equal to an earlier one is drawn again.
Digits draw_secret(std::mt19937& generator);

enum class Answer {
    quit,            // begins with Q or X
    wrong_length,    // not three characters
    not_digits,      // a character that is not 0 to 9
    repeated_digit,  // two digits the same
    guess,
};

Answer classify(const std::string& answer);

struct Clues {
    int pico = 0;   // right digits in the wrong place
    int fermi = 0;  // right digits in the right place
};

Clues clues_of(const Digits& secret, const Digits& guess);

Digits digits_of(const std::string& answer);

// The score of a round won with guess number g (1 to 20): 1000 / g, whole.
int round_score(int guess_number);

}  // namespace zilcho
