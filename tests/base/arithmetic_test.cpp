#include "base/arithmetic.h"

#include <gtest/gtest.h>

#include <math.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// libm's own functions, called through pointers so that the compiler cannot
// work the answers out itself at build time (its answers are not always libm's).
double (*volatile libm_round)(double) = ::round;
double (*volatile libm_nearbyint)(double) = ::nearbyint;
double (*volatile libm_fmod)(double, double) = ::fmod;
double (*volatile libm_pow)(double, double) = ::pow;

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// Doubles of every kind, both signs: zeros, the smallest and largest, whole
// numbers and halves and their neighbours, 2^52 and 2^53 about, infinities,
// quiet NaNs, then random bit patterns and random magnitudes.
std::vector<double> doubles(std::size_t random_ones) {
    std::vector<double> xs;
    auto both = [&](double x) { xs.push_back(x), xs.push_back(-x); };
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::max(), inf, std::numeric_limits<double>::quiet_NaN(),
                     0x1p52, 0x1p53, 0x1p52 + 0.5, 0x1p51 + 0.5, 0x1p63, 1e15, 1e300})
        for (double near : {x, std::nextafter(x, 0.0), std::nextafter(x, inf)}) both(near);
    for (int n = 0; n <= 100; ++n)
        for (double x : {n + 0.0, n + 0.5, n + 0.25, n + 0.75})
            for (double near : {x, std::nextafter(x, 0.0), std::nextafter(x, inf)}) both(near);
    std::mt19937_64 random(37);
    std::uniform_real_distribution<double> exponent(-30, 30);
    for (std::size_t i = 0; i < random_ones; ++i) {
        double patterned = std::bit_cast<double>(random());
        if (std::isnan(patterned)) patterned = std::numeric_limits<double>::quiet_NaN();
        both(patterned);
        both(std::pow(10.0, exponent(random)));
    }
    return xs;
}

TEST(Arithmetic, RoundsAsLibmDoesEveryKindOfDouble) {
    for (double x : doubles(500000)) {
        ASSERT_EQ(bits(gk::round_half_away(x)), bits(libm_round(x))) << x;
        ASSERT_EQ(bits(gk::round_half_even(x)), bits(libm_nearbyint(x))) << x;
    }
}

TEST(Arithmetic, RemaindersAreLibmsForEveryKindOfPair) {
    const std::vector<double> edges = doubles(0), xs = doubles(100000);
    for (double x : edges)
        for (double y : edges) ASSERT_EQ(bits(gk::remainder_of(x, y)), bits(libm_fmod(x, y))) << x << " " << y;
    std::mt19937_64 random(12);
    std::uniform_int_distribution<std::size_t> any(0, xs.size() - 1);
    for (int i = 0; i < 300000; ++i) {
        const double x = xs[any(random)], y = xs[any(random)];
        ASSERT_EQ(bits(gk::remainder_of(x, y)), bits(libm_fmod(x, y))) << x << " " << y;
    }
}

// What the kit divides: the seconds of the day by 60, to the hundredth, and
// a tone's phase, its samples times its frequency over 8000, by 1.
TEST(Arithmetic, RemaindersOfTheClockAndOfTonesAreLibms) {
    for (int hundredths = 0; hundredths < 86400 * 100; ++hundredths) {
        const double seconds = hundredths / 100.0;
        ASSERT_EQ(bits(gk::remainder_of(seconds, 60.0)), bits(libm_fmod(seconds, 60.0))) << seconds;
    }
    for (int n = 0; n <= 85; ++n) {
        const double frequency = 261.6256 * libm_pow(2.0, (n - 37) / 12.0);
        for (std::size_t i = 0; i < 300 * 8000; i += 1 + i / 1000) {
            const double phase = i * frequency / 8000;
            ASSERT_EQ(bits(gk::remainder_of(phase, 1.0)), bits(libm_fmod(phase, 1.0))) << phase;
        }
    }
}

// Picture fields scale by 10 to the power of their digits after the point,
// any count of them.
TEST(Arithmetic, PowersOfTenAreLibms) {
    for (int n = 0; n <= 400; ++n) EXPECT_EQ(bits(gk::power_of_ten(n)), bits(libm_pow(10.0, n))) << n;
}

}  // namespace
