// Tunes in the music macro language, as tones: notes A-G (with # or + for
// sharp, - for flat, a length and dots), N n (note number 1-84, 0 a pause),
// O n (octave 0-6; middle C begins octave 3), < and > (octave down, up),
// L n (note length: 4 a quarter), T n (quarter notes a minute, 32-255),
// P n (a pause of that length), MN, ML, MS (normal, legato, staccato) and MF,
// MB (played in the fore- or background: the kit always plays in the
// background). Blanks are skipped; anything else unknown is skipped too.
#pragma once

#include <string_view>
#include <vector>

namespace gk::platform {

struct Tone {
    double frequency;  // hertz; 0 is silence
    double seconds;
    bool operator==(const Tone&) const = default;
};

std::vector<Tone> tune_tones(std::string_view tune);

}  // namespace gk::platform
