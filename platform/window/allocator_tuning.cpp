#include "platform/window/allocator_tuning.h"

#include <malloc.h>

namespace engine {

void tuneAllocatorForSoftwareGl() {
    // 1 GiB: never trim. The mmap threshold is capped by glibc at 32 MiB on 64-bit systems.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace engine
