#include "platform/screen_picture.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/sdl_renderer.h"

namespace brenvik {

std::shared_ptr<Texture> LoadScreenPicture(const std::filesystem::path& file) {
    const Engine* engine = Engine::Current();
    const SdlRenderer* renderer = engine ? engine->renderer() : nullptr;
    return renderer ? LoadTexture(file, renderer->outputWidth(), renderer->outputHeight()) : LoadTexture(file);
}

Vector2 CanvasSize() {
    const Engine* engine = Engine::Current();
    const SdlRenderer* renderer = engine ? engine->renderer() : nullptr;
    return renderer ? renderer->mapping().canvasSize() : ScreenMapping::kReference;
}

std::shared_ptr<Texture> DecodePictureFor(std::string_view bytes, Vector2 canvasSize) {
    const Engine* engine = Engine::Current();
    const SdlRenderer* renderer = engine ? engine->renderer() : nullptr;
    int w = 0, h = 0;
    if (renderer) {
        const float pixelsPerUnit = renderer->mapping().scaleFactor();
        w = static_cast<int>(std::ceil(canvasSize.x * pixelsPerUnit));
        h = static_cast<int>(std::ceil(canvasSize.y * pixelsPerUnit));
    }
    return LoadTextureFromMemory(bytes.data(), bytes.size(), w, h);
}

}  // namespace brenvik
