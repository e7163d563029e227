// The kit's file layer (kit/platform/files.cpp and dos_names.cpp) is built
// into the game, whose own reads and rewrites of ZILCHO.LDR take the kit's
// lock and replacement: the library exports only a door's routines. A
// failure there is raised as the game's own, for the game's trap.
#include "base/error.h"
#include "error_trap.h"

namespace gk {

void raise_error(int16_t number) { throw zilcho::GameError(number); }

}  // namespace gk
