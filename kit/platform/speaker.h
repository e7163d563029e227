// The local speaker. Tunes in the music macro language (notes A-G, O octave,
// L length, T tempo, P pause, M modes) play in the background where the
// machine has a player; this build has none, so they are silent.
#pragma once

#include <string_view>

namespace gk::platform {

void play_tune(std::string_view tune);

}  // namespace gk::platform
