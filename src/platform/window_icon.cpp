/*
 * Loads a picture with SDL_image and gives it to the renderer's SDL window, logging a picture that
 * cannot be read.
 */
#include "platform/window_icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/sdl_renderer.h"

namespace brenvik {

bool SetWindowIcon(SdlRenderer& renderer, const std::filesystem::path& png) {
    SDL_Window* window = renderer.window();
    if (!window) return false;
    SDL_Surface* icon = IMG_Load(png.string().c_str());
    if (!icon) {
        Log::Warning("window icon " + png.string() + ": " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface is freed here.
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace brenvik
