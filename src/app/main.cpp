#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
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
