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
