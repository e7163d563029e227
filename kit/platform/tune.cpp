#include "platform/tune.h"

#include <cctype>
#include <cmath>

namespace gk::platform {
namespace {

constexpr double kMiddleC = 261.6256;
constexpr int kMiddleCNumber = 37;  // N 37 is C of octave 3

// Semitones of C D E F G A B above C.
constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

class TuneReader {
public:
    explicit TuneReader(std::string_view tune) : tune_(tune) {}

    std::vector<Tone> tones() {
        while (pos_ < tune_.size()) step();
        return std::move(tones_);
    }

private:
    void step() {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tune_[pos_++])));
        if (c >= 'A' && c <= 'G') {
            note(12 * octave_ + kSemitones[c - 'A'] + accidental() + 1);
        } else if (c == 'N') {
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
        const int length = number(length_, 1, 64);
        play(n, length, dots());
    }

    // A number at the reading position, kept within its range; `absent`
    // when there is none.
    int number(int absent, int low, int high) {
        if (pos_ >= tune_.size() || !std::isdigit(static_cast<unsigned char>(tune_[pos_]))) return absent;
        long value = 0;
        while (pos_ < tune_.size() && std::isdigit(static_cast<unsigned char>(tune_[pos_]))) {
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
        double whole = 240.0 / tempo_;
        double time = whole / length;
        for (int i = 0, extra = 1; i < dots && i < 8; ++i) time += whole / length / (extra *= 2);
        return time;
    }

    void play(int n, int length, int dot_count) {
        const double time = seconds(length, dot_count);
        const double sounding = time * sound_part_;
        tones_.push_back({kMiddleC * std::pow(2.0, (n - kMiddleCNumber) / 12.0), sounding});
        if (time > sounding) tones_.push_back({0, time - sounding});
    }

    void pause(int length, int dot_count = 0) { tones_.push_back({0, seconds(length, dot_count)}); }

    void mode() {
        if (pos_ >= tune_.size()) return;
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
