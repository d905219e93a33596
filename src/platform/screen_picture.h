#pragma once
// Pictures decoded at the size they take on the screen, not their own: a 1080x1920 background
// shown in a 540x960 window costs a quarter of its full size, a banner or a list's thumbnail
// far less. The size follows the current engine's renderer; without one (tests of a scene on
// its own) pictures keep their full size.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/geometry.h"
#include "platform/texture.h"

namespace brenvik {

// A picture file that covers the whole screen (backgrounds, the level-complete card's
// picture); shared by path and size while something holds it, so the card and the background
// behind it showing the same picture hold one copy.
std::shared_ptr<Texture> LoadScreenPicture(const std::filesystem::path& file);
// The canvas's size in canvas units on the current screen (the reference size without one).
Vector2 CanvasSize();
// Picture bytes decoded to cover a box of canvasSize canvas units on the current screen (not
// shared); nullptr and a log line when they do not decode.
std::shared_ptr<Texture> DecodePictureFor(std::string_view bytes, Vector2 canvasSize);

}  // namespace brenvik
