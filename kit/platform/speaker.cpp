#include "platform/speaker.h"

namespace gk::platform {

void play_tune(std::string_view) {}

}  // namespace gk::platform
