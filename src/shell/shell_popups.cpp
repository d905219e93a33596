// The popups the shell itself provides, by id.
#include "playfield/level_complete_popup.h"
#include "shell/reward_popups.h"
#include "shell/settings_popup.h"
#include "shell/shell_registry.h"

namespace brenvik {
namespace {

// The closure keeps the three pointers, not copies of the text, and runs after static
// initialisation, when the scene is built. The arguments must therefore live as long as the
// registry: string literals do, the c_str() of a local string would not. The same id names the
// registry entry and is passed to the popup.
PopupEntry Coins(const char* id, int order, const char* title, const char* message) {
    return {id, order, [id, title, message](GameObject& layer, ShellLayers&) -> Popup& {
                return CoinGrantedPopup::Create(layer, id, title, message);
            }};
}

// The && chain stops at the first refusal. If "DailyRewardPopup" were already taken,
// "oneTimeRewPopup", "reward_ad_granted" and "settings" would not be registered either, so an id
// added here has to be unique.
const bool kPopups =
    ShellRegistry::AddPopup({"level_complete", 0,
                             [](GameObject& layer, ShellLayers&) -> Popup& { return LevelCompletePopup::Create(layer); }}) &&
    ShellRegistry::AddPopup({"dailyAndSpecialComplet", 10,
                             [](GameObject& layer, ShellLayers&) -> Popup& { return DailySpecialComplet::Create(layer); }}) &&
    ShellRegistry::AddPopup({"not_enough_coins", 20,
                             [](GameObject& layer, ShellLayers&) -> Popup& {
                                 return NoticePopup::Create(layer, "not_enough_coins", "Not enough coins",
                                                            "Find bonus words and finish levels to earn more coins.");
                             }}) &&
    ShellRegistry::AddPopup(Coins("DailyRewardPopup", 30, "Daily bonus", "Thanks for playing today!")) &&
    ShellRegistry::AddPopup(Coins("oneTimeRewPopup", 31, "Welcome gift", "A gift to start your journey.")) &&
    ShellRegistry::AddPopup(Coins("reward_ad_granted", 32, "Reward", "Thanks for watching!")) &&
    ShellRegistry::AddPopup({"settings", 40,
                             [](GameObject& layer, ShellLayers&) -> Popup& { return SettingsPopup::Create(layer); }});

}  // namespace
}  // namespace brenvik
