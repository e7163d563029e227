// GATKIT37: the door kit. Include this one header.
//
// Inside the kit (and in tests that link it directly, GATKIT37_LINKED) the
// routines are ordinary functions and the two blocks ordinary objects. In a
// door program they are pointers that gatkit37::bind_kit() fills in from
// libgatkit37.so at run time, so the same source reads GATEKIT_USR.OUT_TEXT_S
// and calls OUT_PUT() either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gatkit37/blocks.h"
#include "gatkit37/build_id.h"

#if defined(GATKIT37_LINKED)

#define GK_ROUTINE(name, result, params) extern "C" __attribute__((visibility("default"))) result name params;
#include "gatkit37/routines/all.def"
#undef GK_ROUTINE

extern "C" __attribute__((visibility("default"))) GatekitVar GATEKIT_VAR;
extern "C" __attribute__((visibility("default"))) GatekitUsr GATEKIT_USR;
extern "C" __attribute__((visibility("default"))) const char GATKIT37_BUILD[];

#else

#define GK_ROUTINE(name, result, params) inline result(*name) params = nullptr;
#include "gatkit37/routines/all.def"
#undef GK_ROUTINE

namespace gatkit37::bound {
inline GatekitVar* var = nullptr;
inline GatekitUsr* usr = nullptr;
}  // namespace gatkit37::bound

#define GATEKIT_VAR (*::gatkit37::bound::var)
#define GATEKIT_USR (*::gatkit37::bound::usr)

#include "gatkit37/binder.h"

#endif
