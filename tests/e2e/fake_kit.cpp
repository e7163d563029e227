// A library named like the kit that is not a usable kit: it carries only a
// build identifier.
#include <gatkit37/build_id.h>

extern "C" __attribute__((visibility("default"))) const char GATKIT37_BUILD[] = FAKE_BUILD_ID;
