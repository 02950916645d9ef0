#include "platform/AllocatorPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvane {

void settleAllocatorPolicy()
{
#if defined(__GLIBC__)
    // Setting the threshold at all stops it from rising; the value is the allocator's own default.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void handBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace corvane
