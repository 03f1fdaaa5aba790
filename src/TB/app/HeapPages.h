#pragma once

namespace TB {

// Called first thing in main. Memory that a process takes new costs a page fault at its first
// touch, and on a virtual machine a fault costs about ten microseconds: the start-up touches
// several thousand pages (the main window's backing store alone is 2.3 MB). This lets the heap
// take new memory in 2 MB huge pages, one fault each, where the system allows them (Linux with
// transparent huge pages on "always" or "madvise"). False where it changed nothing.
bool useHugePagesForHeap();

} // namespace TB
