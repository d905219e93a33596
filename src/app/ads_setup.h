#pragma once
// The advertising side of the game scene: the manager with the settings of config/ads.json,
// the house ads' layer, the banner room of the screens and the reward-ad button's link; and
// the script driver's "ads" state key.
namespace brenvik {

class GameController;
class MobileAdsManager;
class ScriptDriver;
struct ShellObjects;

// Call before the game controller becomes active (it asks the manager at level starts).
// Without a game server (offline) ads are off: nothing is requested.
MobileAdsManager& AddAds(ShellObjects& shell, GameController& gc);

// state key ads: consent, location, banner {state, height, shown}, interstitial {state},
// reward {state}, overlay (null, "interstitial", "reward"), countdown (seconds or null).
void RegisterAdsCommands(ScriptDriver& driver);

}  // namespace brenvik
