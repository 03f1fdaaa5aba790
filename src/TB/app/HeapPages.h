#pragma once

namespace TB {

// Called at the start of main, before the heap holds much. Memory that a process takes new costs
// a page fault at its first touch, and on a virtual machine a fault costs about ten microseconds:
// the start-up touches several thousand pages (the main window's backing store alone is 2.3 MB).
// This lets the main thread's heap take new memory in 2 MB huge pages, one fault each, where the
// system allows them (Linux with transparent huge pages on "always" or "madvise"); other threads
// keep heaps of their own, so that they never wait for each other's allocations. False where it
// changed nothing.
bool useHugePagesForHeap();

} // namespace TB
