// The kit's file layer (kit/platform/files.cpp and dos_names.cpp) is built
// into the game, whose own reads and rewrites of ZILCHO.LDR take the kit's
// lock and replacement: the library exports only a door's routines. The two
// things the layer takes from the rest of the kit come from the game: a
// failure is raised as the game's own, for the game's trap, and the layer's
// plain pause (where it cannot wait for a lock in the kernel) is a sleep.
#include <chrono>
#include <thread>

#include "base/error.h"
#include "error_trap.h"
#include "platform/process.h"

namespace gk {

void raise_error(int16_t number) { throw zilcho::GameError(number); }

void platform::pause_seconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace gk
