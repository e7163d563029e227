/*
 * Asks glibc's allocator to hand back free memory, keeping no extra padding.
 */
#include "platform/heap.h"

#include <malloc.h>

namespace gk::platform {

void release_free_heap() { ::malloc_trim(0); }

}  // namespace gk::platform
