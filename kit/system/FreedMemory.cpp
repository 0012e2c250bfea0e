/*
 * Has glibc return its free heap memory to the system.
 */
#include "kit/system/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kit {

void handBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kit
