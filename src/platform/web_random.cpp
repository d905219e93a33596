// The browser toolchain's C library has getentropy (the browser's crypto.getRandomValues) but
// not getrandom, which OpenSSL's random source calls: the smallest stand-in over the former.
#ifdef __EMSCRIPTEN__

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t chunk = std::min<size_t>(256, length - done);  // getentropy's limit
        if (getentropy(out + done, chunk) != 0) return done ? static_cast<ssize_t>(done) : -1;
        done += chunk;
    }
    return static_cast<ssize_t>(done);
}

#endif
