#pragma once
// The registry of the application shell's screens and popups, so that every module adds its
// own in its own file: a file registers a builder at static initialisation, and the game scene
// builds whatever is registered, in order. Later modules add screens (by id), parts of
// existing screens (a button on "main", the list of "specialpacks") and popups (by id).
//
//   namespace {
//   const bool kRegistered = ShellRegistry::AddPopup({"my_popup", 50, BuildMyPopup});
//   }
//
// The shell library is linked whole, so such a file needs no reference from anywhere else.
// A second registration of an id already taken is refused (logged at the scene build).
#include <functional>
#include <string>
#include <vector>

namespace brenvik {

class GameObject;
class Popup;
class Screen;

// Where builders put things: full-canvas layers, drawn in this order.
struct ShellLayers {
    GameObject* canvas = nullptr;
    GameObject* background = nullptr;  // the full-screen picture behind every screen
    GameObject* screens = nullptr;     // one child per screen
    GameObject* topBar = nullptr;      // over the screens: back button, captions, coins
    GameObject* panels = nullptr;      // side panels (word meanings, the share step)
    GameObject* popups = nullptr;      // popups
    GameObject* flight = nullptr;      // flying coins and letters, over everything
};

struct ScreenEntry {
    std::string id;
    // Screens are built (and drawn, for those in transition) in ascending order.
    int order = 0;
    // The banner rule: the screen leaves room for the banner ad and wants it shown.
    bool adjustForBannerAd = false;
    // Fills the screen's full-canvas object (already holding its Screen component).
    std::function<void(Screen& screen, ShellLayers& layers)> build;
};

struct ScreenPartEntry {
    std::string screenId;
    int order = 0;  // parts of one screen are added in ascending order, after its build
    std::function<void(Screen& screen, ShellLayers& layers)> build;
};

struct PopupEntry {
    std::string id;
    int order = 0;
    // Makes the popup (its full-screen root holding the Popup component) under layer.
    std::function<Popup&(GameObject& layer, ShellLayers& layers)> build;
};

class ShellRegistry {
  public:
    // Each returns true so that it can initialise a static; false when the id was taken.
    static bool AddScreen(ScreenEntry entry);
    static bool AddScreenPart(ScreenPartEntry entry);
    static bool AddPopup(PopupEntry entry);

    // In ascending order (ties in registration order).
    static std::vector<ScreenEntry> Screens();
    static std::vector<ScreenPartEntry> ScreenParts();
    static std::vector<PopupEntry> Popups();
    // Ids refused because they were registered twice.
    static std::vector<std::string> Refused();

    // The banner rule of a screen id as registered (false for an unknown id).
    static bool AdjustForBannerAd(const std::string& screenId);
};

}  // namespace brenvik
