#include "TB/app/HeapPages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace TB {

bool useHugePagesForHeap()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // The huge page of x86-64 (elsewhere the advice is merely taken less often).
    constexpr std::uintptr_t hugePage = 2u << 20;
    constexpr std::size_t reserve = 30u << 20;
    // Blocks up to 32 MB (backing stores, pictures) come from the heap rather than mappings of
    // their own, the heap grows 32 MB at a time and keeps up to 128 MB free before it shrinks:
    // only the heap is advised for huge pages.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // Grows the heap by the reserve at once (address space: nothing is written but the block's
    // header and the one at its end, far off) and gives the block back.
    void* volatile block = std::malloc(reserve);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Another allocator, or a heap that could not grow: nothing to advise.
    if (start == 0 || start >= end || end - start < reserve)
        return false;
    // A 2 MB region already holding small pages keeps them: the advice starts at the first
    // boundary after the free space...
    const std::uintptr_t boundary = (start + hugePage - 1) & ~(hugePage - 1);
    if (madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE) != 0)
        return false;
    // ...and the free space before it is taken for good (address space, never written; 64 bytes
    // less for the allocator's headers), so that new blocks start at the boundary.
    [[maybe_unused]] static void* volatile beforeBoundary = nullptr;
    if (boundary - start > 4096)
        beforeBoundary = std::malloc(boundary - start - 64);
    return true;
#else
    return false;
#endif
}

} // namespace TB
