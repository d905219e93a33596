#pragma once
// What the online side asks of the menus above it. The application shell sets these when it
// builds its screens; left empty, the calls do nothing.
#include <filesystem>
#include <functional>
#include <string>

namespace brenvik {

struct OnlineHooks {
    // True while the level being played is a daily puzzle or a special-pack level (the UI
    // controller's process-wide flag).
    static bool isSpecOrDaily;
    // Shows a screen by id ("game", "level", ...).
    static std::function<void(const std::string& screenId)> showScreen;
    // Fades the background to a picture file (empty: the daily puzzle's own background).
    static std::function<void(const std::filesystem::path& picture)> setBackground;
    // The level list of the special pack just opened is ready (SpecialPacks::levelEntries).
    static std::function<void()> specialLevelsReady;
    // True while the special-pack list is on screen. A pack whose download finishes after the
    // player has left the list is unpacked and kept, not opened over what is shown then.
    // Unset: always opened.
    static std::function<bool()> packListShown;
    // The special-pack list changed (new catalogue rows): the screen rebuilds it.
    static std::function<void()> specialPacksChanged;
    // The server's game parameters (prices among them) were applied.
    static std::function<void()> parametersApplied;
};

}  // namespace brenvik
