#include "online/online_hooks.h"

namespace brenvik {
bool OnlineHooks::isSpecOrDaily = false;
std::function<void(const std::string&)> OnlineHooks::showScreen;
std::function<void(const std::filesystem::path&)> OnlineHooks::setBackground;
std::function<void()> OnlineHooks::specialLevelsReady;
std::function<void()> OnlineHooks::specialPacksChanged;
std::function<bool()> OnlineHooks::packListShown;
std::function<void()> OnlineHooks::parametersApplied;
}  // namespace brenvik
