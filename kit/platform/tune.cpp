/*
 * Turns the text of a tune into a list of tones, each a frequency and a duration, in one pass from
 * left to right. A reader takes one command letter at a time, then whatever accidental, number and
 * dots belong to it. Octave, note length, tempo and the sounding share of a note persist from
 * command to command, so the same letter can give different tones later in the text. Bad input is
 * never reported: numbers are clamped and unknown characters dropped.
 */
#include "platform/tune.h"

#include <cctype>

namespace gk::platform {
namespace {

constexpr double kMiddleC = 261.6256;

// The frequency of note n over middle C's (N 37, C of octave 3), pow(2, (n -
// 37) / 12) as the C library computes it, for every note a tune can name: 0
// (C flat of octave 0) to 85 (B sharp of octave 6).
constexpr double kOverMiddleC[] = {
    0x1.e3437e7101343p-4, 0x1.0000000000000p-3, 0x1.0f38f92d97963p-3, 0x1.1f59ac3c7d6bfp-3,
    0x1.306fe0a31b715p-3, 0x1.428a2f98d728bp-3, 0x1.55b8108f0ec5dp-3, 0x1.6a09e667f3bcdp-3,
    0x1.7f910d768cfb1p-3, 0x1.965fea53d6e3cp-3, 0x1.ae89f995ad3adp-3, 0x1.c823e074ec12ap-3,
    0x1.e3437e7101343p-3, 0x1.0000000000000p-2, 0x1.0f38f92d97963p-2, 0x1.1f59ac3c7d6c0p-2,
    0x1.306fe0a31b715p-2, 0x1.428a2f98d728bp-2, 0x1.55b8108f0ec5ep-2, 0x1.6a09e667f3bcdp-2,
    0x1.7f910d768cfb0p-2, 0x1.965fea53d6e3dp-2, 0x1.ae89f995ad3adp-2, 0x1.c823e074ec129p-2,
    0x1.e3437e7101344p-2, 0x1.0000000000000p-1, 0x1.0f38f92d97963p-1, 0x1.1f59ac3c7d6c0p-1,
    0x1.306fe0a31b715p-1, 0x1.428a2f98d728bp-1, 0x1.55b8108f0ec5ep-1, 0x1.6a09e667f3bcdp-1,
    0x1.7f910d768cfb0p-1, 0x1.965fea53d6e3dp-1, 0x1.ae89f995ad3adp-1, 0x1.c823e074ec129p-1,
    0x1.e3437e7101344p-1, 0x1.0000000000000p+0, 0x1.0f38f92d97963p+0, 0x1.1f59ac3c7d6c0p+0,
    0x1.306fe0a31b715p+0, 0x1.428a2f98d728bp+0, 0x1.55b8108f0ec5ep+0, 0x1.6a09e667f3bcdp+0,
    0x1.7f910d768cfb0p+0, 0x1.965fea53d6e3cp+0, 0x1.ae89f995ad3adp+0, 0x1.c823e074ec129p+0,
    0x1.e3437e7101343p+0, 0x1.0000000000000p+1, 0x1.0f38f92d97963p+1, 0x1.1f59ac3c7d6c0p+1,
    0x1.306fe0a31b715p+1, 0x1.428a2f98d728bp+1, 0x1.55b8108f0ec5ep+1, 0x1.6a09e667f3bcdp+1,
    0x1.7f910d768cfb0p+1, 0x1.965fea53d6e3dp+1, 0x1.ae89f995ad3adp+1, 0x1.c823e074ec129p+1,
    0x1.e3437e7101344p+1, 0x1.0000000000000p+2, 0x1.0f38f92d97963p+2, 0x1.1f59ac3c7d6bfp+2,
    0x1.306fe0a31b715p+2, 0x1.428a2f98d728bp+2, 0x1.55b8108f0ec5dp+2, 0x1.6a09e667f3bcdp+2,
    0x1.7f910d768cfb1p+2, 0x1.965fea53d6e3cp+2, 0x1.ae89f995ad3adp+2, 0x1.c823e074ec12ap+2,
    0x1.e3437e7101343p+2, 0x1.0000000000000p+3, 0x1.0f38f92d97963p+3, 0x1.1f59ac3c7d6bfp+3,
    0x1.306fe0a31b715p+3, 0x1.428a2f98d728bp+3, 0x1.55b8108f0ec5dp+3, 0x1.6a09e667f3bcdp+3,
    0x1.7f910d768cfb1p+3, 0x1.965fea53d6e3cp+3, 0x1.ae89f995ad3adp+3, 0x1.c823e074ec12ap+3,
    0x1.e3437e7101343p+3, 0x1.0000000000000p+4,
};

// Semitones of C D E F G A B above C.
constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// Good for one tune: it views the caller's text without owning it, and tones() moves the result
// out.
class TuneReader {
public:
    explicit TuneReader(std::string_view tune) : tune_(tune) {}

    std::vector<Tone> tones() {
        while (pos_ < tune_.size()) step();
        return std::move(tones_);
    }

private:
    void step() {
        // The position advances before the letter is judged, so even an unknown character is
        // consumed and the loop in tones() ends. The cast keeps bytes above 127 from reaching
        // toupper as negative values.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tune_[pos_++])));
        if (c >= 'A' && c <= 'G') {
            // The accidental is read here, before note() looks for a length, as in C#8. A in
            // octave 3 gives 12 * 3 + 9 + 0 + 1 = 46, about 440 Hz.
            note(12 * octave_ + kSemitones[c - 'A'] + accidental() + 1);
        } else if (c == 'N') {
            // The digits after N are the note number, so its length is the one in force. N without
            // digits counts as 0, a pause.
            const int n = number(0, 0, 84);
            if (n == 0) {
                pause(length_);
            } else {
                play(n, length_, dots());
            }
        } else if (c == 'O') {
            octave_ = number(octave_, 0, 6);
        } else if (c == '<') {
            if (octave_ > 0) --octave_;
        } else if (c == '>') {
            if (octave_ < 6) ++octave_;
        } else if (c == 'L') {
            length_ = number(length_, 1, 64);
        } else if (c == 'T') {
            tempo_ = number(tempo_, 32, 255);
        } else if (c == 'P' || c == 'R') {
            const int length = number(length_, 1, 64);
            pause(length, dots());
        } else if (c == 'M') {
            mode();
        }
    }

    int accidental() {
        if (pos_ >= tune_.size()) return 0;
        if (tune_[pos_] == '#' || tune_[pos_] == '+') return ++pos_, 1;
        if (tune_[pos_] == '-') return ++pos_, -1;
        return 0;
    }

    void note(int n) {
        // Read in its own statement because the length precedes the dots in the text, and the
        // order in which arguments are evaluated is not fixed.
        const int length = number(length_, 1, 64);
        play(n, length, dots());
    }

    // A number at the reading position, kept within its range; `absent`
    // when there is none.
    int number(int absent, int low, int high) {
        if (pos_ >= tune_.size() || !std::isdigit(static_cast<unsigned char>(tune_[pos_]))) return absent;
        long value = 0;
        while (pos_ < tune_.size() && std::isdigit(static_cast<unsigned char>(tune_[pos_]))) {
            // Stops growing below a million, so a long run of digits cannot overflow, while the
            // loop still consumes them all. T999 becomes 255 and L0 becomes 1.
            if (value < 100000) value = value * 10 + (tune_[pos_] - '0');
            ++pos_;
        }
        return value < low ? low : value > high ? high : static_cast<int>(value);
    }

    int dots() {
        int count = 0;
        while (pos_ < tune_.size() && tune_[pos_] == '.') ++pos_, ++count;
        return count;
    }

    double seconds(int length, int dots) const {
        // Four quarter notes of 60 / tempo seconds each. At tempo 120 a whole note lasts 2 s and a
        // quarter 0.5 s; one dot makes that 0.75 s, two 0.875 s. Dots after the eighth add
        // nothing.
        double whole = 240.0 / tempo_;
        double time = whole / length;
        for (int i = 0, extra = 1; i < dots && i < 8; ++i) time += whole / length / (extra *= 2);
        return time;
    }

    void play(int n, int length, int dot_count) {
        const double time = seconds(length, dot_count);
        const double sounding = time * sound_part_;
        // The index is unchecked: it stays within 0 to 85 because the octave is held to 0-6 and N
        // to 84.
        tones_.push_back({kMiddleC * kOverMiddleC[n], sounding});
        // The rest of the note's time is silence, which separates repeated notes: a quarter at
        // tempo 120 sounds 0.4375 s and rests 0.0625 s. Legato leaves no rest, so no tone is
        // added.
        if (time > sounding) tones_.push_back({0, time - sounding});
    }

    void pause(int length, int dot_count = 0) { tones_.push_back({0, seconds(length, dot_count)}); }

    void mode() {
        if (pos_ >= tune_.size()) return;
        // The letter after M is consumed whatever it is; F and B change nothing.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tune_[pos_++])));
        if (c == 'N') sound_part_ = 7.0 / 8;
        if (c == 'L') sound_part_ = 1;
        if (c == 'S') sound_part_ = 3.0 / 4;
    }

    std::string_view tune_;
    std::size_t pos_ = 0;
    int octave_ = 4, length_ = 4, tempo_ = 120;
    double sound_part_ = 7.0 / 8;
    std::vector<Tone> tones_;
};

}  // namespace

std::vector<Tone> tune_tones(std::string_view tune) { return TuneReader(tune).tones(); }

}  // namespace gk::platform
