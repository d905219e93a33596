# The browser build's libraries: the static libraries scripts/build-web-deps made from Debian's
# sources, under the imported-target names the desktop build gets from find_package, so the
# modules link the same way in both builds.
set(BRENVIK_WEB_PREFIX "" CACHE PATH "Prefix made by scripts/build-web-deps")
if(NOT EXISTS "${BRENVIK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BRENVIK_WEB_PREFIX must name the prefix printed by scripts/build-web-deps "
                      "(got '${BRENVIK_WEB_PREFIX}'); `make web` passes it")
endif()

function(brenvik_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${BRENVIK_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${BRENVIK_WEB_PREFIX}/include/SDL2;${BRENVIK_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

brenvik_web_library(SDL2::SDL2 libSDL2.a)
brenvik_web_library(Freetype::Freetype libfreetype.a ZLIB::ZLIB)
brenvik_web_library(ZLIB::ZLIB libz.a)
brenvik_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a Freetype::Freetype SDL2::SDL2)
brenvik_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
brenvik_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
brenvik_web_library(SQLite::SQLite3 libsqlite3.a)
brenvik_web_library(OpenSSL::Crypto libcrypto.a)
brenvik_web_library(libzip::zip libzip.a ZLIB::ZLIB)

# nlohmann-json is header-only: a copy of Debian's headers, so that no other host header can be
# found by the browser's compiler.
set(_json_copy "${CMAKE_BINARY_DIR}/host-headers")
file(COPY /usr/include/nlohmann DESTINATION "${_json_copy}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_json_copy}")

# The browser build has no threads; the page runs everything on its one thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# HTTP goes through the browser's fetch (src/platform/web_requests_fetch.cpp), not libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)

# C++ exceptions are caught in the game (number parsing, JSON): the browser toolchain turns
# catching off unless asked. WebAssembly's own exceptions, not the toolchain's JavaScript
# emulation, which sends every call that may throw through JavaScript: with them the game
# scene builds three times as fast (parsing every level at start) and a drag's frames cost
# half. The coroutine header the toolchain has is the older one.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
