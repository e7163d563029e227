// The two exported blocks of shared elements and the build identifier the
// binder checks. Static storage: every element starts 0 or empty.
#include "base/state.h"

extern "C" {
GatekitVar GATEKIT_VAR;
GatekitUsr GATEKIT_USR;
const char GATKIT37_BUILD[] = GATKIT37_BUILD_ID;
}
