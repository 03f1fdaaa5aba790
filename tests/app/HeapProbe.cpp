// Starts as the program does, the heap advised for huge pages first, then allocates a small block
// on a thread started afterwards, as the program's font thread: prints "heap" when the block lies
// in the process's heap, "apart" when the thread has an arena of its own. For HeapPagesTest.
#include "TB/app/HeapPages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main()
{
    if (!TB::useHugePagesForHeap()) {
        std::puts("not advised");
        return 0;
    }
    void* block = nullptr;
    std::thread([&block] { block = std::malloc(64); }).join();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    unsigned long start = 0;
    unsigned long end = 0;
    bool inHeap = false;
    if (std::FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, maps))
            if (std::sscanf(line, "%lx-%lx", &start, &end) == 2 && std::strstr(line, "[heap]"))
                inHeap = start <= address && address < end;
        std::fclose(maps);
    }
    std::puts(inHeap ? "heap" : "apart");
    return 0;
}
