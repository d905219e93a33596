/*
 * Keeps the lists that modules fill during static initialisation and hands them out sorted by
 * order when the scene is built. The Add calls all write to one registry object; screens and
 * popups pass through a check for duplicate ids, parts do not. Readers get copies, so nothing they
 * do to a result changes the registry. Nothing here locks, so registrations belong on one thread.
 */
#include "shell/shell_registry.h"

#include <algorithm>

namespace brenvik {
namespace {

struct Registry {
    std::vector<ScreenEntry> screens;
    std::vector<ScreenPartEntry> parts;
    std::vector<PopupEntry> popups;
    std::vector<std::string> refused;
};

// Built on first use: registrations run during static initialisation, in any file order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

template <class T>
std::vector<T> Sorted(std::vector<T> entries) {
    // The stable sort is what keeps entries of equal order in registration order; std::sort would
    // not promise that.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const T& a, const T& b) { return a.order < b.order; });
    return entries;
}

template <class T>
bool AddUnique(std::vector<T>& list, T entry) {
    for (const T& e : list)
        if (e.id == entry.id) {
            TheRegistry().refused.push_back(entry.id);
            return false;
        }
    list.push_back(std::move(entry));
    return true;
}

}  // namespace

bool ShellRegistry::AddScreen(ScreenEntry entry) { return AddUnique(TheRegistry().screens, std::move(entry)); }

// Parts have no id of their own and several can share a screen, so none is refused; the screen
// need not be registered yet.
bool ShellRegistry::AddScreenPart(ScreenPartEntry entry) {
    TheRegistry().parts.push_back(std::move(entry));
    return true;
}

bool ShellRegistry::AddPopup(PopupEntry entry) { return AddUnique(TheRegistry().popups, std::move(entry)); }

std::vector<ScreenEntry> ShellRegistry::Screens() { return Sorted(TheRegistry().screens); }
std::vector<ScreenPartEntry> ShellRegistry::ScreenParts() { return Sorted(TheRegistry().parts); }
std::vector<PopupEntry> ShellRegistry::Popups() { return Sorted(TheRegistry().popups); }
std::vector<std::string> ShellRegistry::Refused() { return TheRegistry().refused; }

bool ShellRegistry::AdjustForBannerAd(const std::string& screenId) {
    for (const ScreenEntry& e : TheRegistry().screens)
        if (e.id == screenId) return e.adjustForBannerAd;
    return false;
}

}  // namespace brenvik
