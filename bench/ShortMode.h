#pragma once

// The short mode that CTest starts every benchmark in (bench/RunShort.cmake): tiny sizes and one
// round, to show that the benchmark still runs and prints its goals. Its figures mean nothing.

#include <cstdio>
#include <cstring>

namespace Bench {

// Takes "--short" out of the arguments, before the application object and the benchmark's own
// arguments are read, and says so on the error output (the standard output of a benchmark started
// again by itself is read as its figures); true when it was there.
inline bool takeShortMode(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") != 0)
            continue;
        // argv[argc] is null and moves down with the rest.
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        std::fprintf(stderr, "short mode: tiny sizes, one round; the figures are not measurements\n");
        return true;
    }
    return false;
}

} // namespace Bench
