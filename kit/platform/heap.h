// The door's heap. Start-up reads files and lists directories with memory it
// lets go of again; that memory is given back to the system before the
// door's first screen, so a door waiting for its caller keeps only what it
// holds.
#pragma once

namespace gk::platform {

void release_free_heap();

}  // namespace gk::platform
