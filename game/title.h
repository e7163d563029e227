// The title screen: the colour picture for a caller with ANSI, the same
// picture in plain lines for one without; the caller may end the door at
// its more-prompt.
#pragma once

#include "picture.h"

namespace zilcho {

// The picture: 79 columns of block letters, a version frame and the slogan.
Picture title_picture();

void title_screen();

}  // namespace zilcho
