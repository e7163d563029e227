#include "platform/tune.h"

#include <gtest/gtest.h>

#include <math.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gk::platform::Tone;
using gk::platform::tune_tones;

// At the default tempo of 120 a quarter note lasts half a second, seven
// eighths of it sounding.
TEST(Tune, NotesLengthsAndPausesBecomeTones) {
    struct Case { const char* tune; std::vector<Tone> tones; };
    const double a4 = 440, c4 = 261.6256;
    for (const Case& c : {
             Case{"O3A", {{a4, 0.4375}, {0, 0.0625}}},
             Case{"o3 c", {{c4, 0.4375}, {0, 0.0625}}},
             Case{"O3L8A", {{a4, 0.21875}, {0, 0.03125}}},
             Case{"O3A2.", {{a4, 1.3125}, {0, 0.1875}}},
             Case{"T60 MLO3A", {{a4, 1.0}}},
             Case{"MSO3A", {{a4, 0.375}, {0, 0.125}}},
             Case{"N46", {{a4, 0.4375}, {0, 0.0625}}},
             Case{"N0P2", {{0, 0.5}, {0, 1.0}}},
             Case{"O3A# O3B-", {{a4 * std::pow(2.0, 1 / 12.0), 0.4375}, {0, 0.0625},
                                 {a4 * std::pow(2.0, 1 / 12.0), 0.4375}, {0, 0.0625}}},
             Case{"O2>A<<A", {{a4, 0.4375}, {0, 0.0625}, {a4 / 4, 0.4375}, {0, 0.0625}}},
             Case{"MBT999O9Z!A", {{a4 * 8, 240.0 / 255 / 4 * 7 / 8}, {0, 240.0 / 255 / 4 / 8}}},
             Case{"", {}},
         }) {
        std::vector<Tone> tones = tune_tones(c.tune);
        ASSERT_EQ(tones.size(), c.tones.size()) << c.tune;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_NEAR(tones[i].frequency, c.tones[i].frequency, 0.01) << c.tune << " tone " << i;
            EXPECT_NEAR(tones[i].seconds, c.tones[i].seconds, 1e-9) << c.tune << " tone " << i;
        }
    }
}

// Every note a tune can name sounds at middle C times 2 to its semitones from
// it over 12, exactly as libm's pow gives that: N1 to N84, and the letters in
// every octave, a flat below C of octave 0 (note 0) and a sharp above B of
// octave 6 (note 85) included.
TEST(Tune, EveryNoteHasLibmsFrequency) {
    double (*volatile libm_pow)(double, double) = ::pow;
    auto expected = [&](int n) { return 261.6256 * libm_pow(2.0, (n - 37) / 12.0); };
    for (int n = 1; n <= 84; ++n) {
        std::vector<Tone> tones = tune_tones("N" + std::to_string(n));
        ASSERT_FALSE(tones.empty());
        EXPECT_EQ(tones[0].frequency, expected(n)) << "N" << n;
    }
    const std::string letters = "CDEFGAB";
    const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    for (int octave = 0; octave <= 6; ++octave)
        for (int letter = 0; letter < 7; ++letter)
            for (const auto& [mark, shift] : {std::pair{"-", -1}, std::pair{"", 0}, std::pair{"#", 1}}) {
                const std::string tune = "O" + std::to_string(octave) + letters[letter] + mark;
                std::vector<Tone> tones = tune_tones(tune);
                ASSERT_FALSE(tones.empty());
                EXPECT_EQ(tones[0].frequency, expected(12 * octave + semitones[letter] + shift + 1)) << tune;
            }
}

}  // namespace
