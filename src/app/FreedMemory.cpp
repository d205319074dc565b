#include "app/FreedMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace halvex {

void MergeFreedMemoryAtOnce()
{
#ifdef M_MXFAST
    mallopt(M_MXFAST, 0); // no quick lists: a free merges its block with its free neighbours
#endif
}

} // namespace halvex
