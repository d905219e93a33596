#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/app.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One heap for the few threads the game has (sound, requests), which allocate little: with
    // an arena per thread, a worker's brief allocations could leave megabytes resident in a
    // heap of its own.
    mallopt(M_ARENA_MAX, 1);
    // Large blocks (decoded pictures, a picture's copy at another size, files read whole) come
    // from the system and go back to it when freed. Left to itself the allocator raises this
    // threshold to the size of the first large block freed, and later ones of that size stay
    // resident in the heap after use: a poster decoded to be shrunk costs its full size for
    // good.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = brenvik::ParseAppOptions(args, &error);
    if (!options) {
        std::cerr << "brenvik: " << error << "\n" << brenvik::AppUsage();
        return 2;
    }
    if (options->help) {
        std::cout << brenvik::AppUsage();
        return 0;
    }
    return brenvik::RunApp(*options);
}
