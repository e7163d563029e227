// The local speaker: tunes in the music macro language (platform/tune.h)
// played in the background by a sound player of the machine, when it has one
// (aplay of ALSA, or play of SoX, found on PATH); silent otherwise.
#pragma once

#include <string_view>

namespace gk::platform {

void play_tune(std::string_view tune);

}  // namespace gk::platform
