// The kit's own view of the shared elements: short names for the two blocks.
#pragma once

#include <gatkit37/gatkit37.h>

namespace gk {
inline GatekitVar& VAR = GATEKIT_VAR;
inline GatekitUsr& USR = GATEKIT_USR;
}  // namespace gk
