#pragma once

namespace halvex {

// Small blocks freed are merged back into the allocator's free memory at once, instead of being
// kept in quick lists that the next large allocation must sort out first. A long work frees a
// hundred thousand rows and cells, on its writing thread, into the main thread's memory: sorting
// those lists out then held the window up for a tenth of a second and more at the work's end.
// Call at the start of the program, before any thread.
void MergeFreedMemoryAtOnce();

} // namespace halvex
