// Fuzzes the reader of tunes in the music macro language: any text a door
// puts in MUSIC$ gives tones of a bounded length, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/tune.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view tune(reinterpret_cast<const char*>(data), size);
    for (const gk::platform::Tone& tone : gk::platform::tune_tones(tune)) {
        // The longest tone: a whole note at the slowest tempo with every dot.
        if (tone.seconds < 0 || tone.seconds > 15 || tone.frequency < 0 || tone.frequency > 8000) std::abort();
    }
    return 0;
}
