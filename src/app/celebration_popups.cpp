/*
 * Stands between the game and the real popup opener and adds effects to one popup,
 * "level_complete". Show forwards the request with a wrapped close callback; if the popup opens,
 * Celebrate adds the confetti and perhaps a ribbon, and the wrapped callback later clears the
 * ribbon and may start the next level's entrance.
 */
#include "app/celebration_popups.h"

#include <memory>

#include "core/active_level.h"
#include "core/pack_info.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/celebration.h"
#include "playfield/pack_color.h"

namespace brenvik {

bool CelebrationPopups::Show(const std::string& id, PopupValues inData, PopupClosed onClosed) {
    if (!inner) return false;
    if (id != "level_complete") return inner->Show(id, std::move(inData), std::move(onClosed));
    // Copied because inData is moved into the inner opener before Celebrate needs it.
    PopupValues data = inData;
    // Captures this, so the component must outlive the popup. The caller's callback runs before
    // EnterLevel, so the entrance plays on whatever that callback has set up.
    auto wrapped = [this, onClosed = std::move(onClosed)](bool cancelled, const PopupValues& out) {
        const std::string* action = out.empty() ? nullptr : std::any_cast<std::string>(&out[0]);
        const bool next = !cancelled && action && *action == "play_next";
        RemoveRibbon();
        if (onClosed) onClosed(cancelled, out);
        if (next) EnterLevel();
    };
    const bool shown = inner->Show(id, std::move(inData), std::move(wrapped));
    if (shown) Celebrate(data);
    return shown;
}

void CelebrationPopups::Celebrate(const PopupValues& inData) {
    if (!layer || inData.empty()) return;
    const auto* levelPtr = std::any_cast<std::shared_ptr<ActiveLevel>>(&inData[0]);
    const ActiveLevel* level = levelPtr ? levelPtr->get() : nullptr;
    const Vector2 canvas = layer->scene().canvasSize();
    const Color pack = level ? PackColor(*level) : Color::White();
    ConfettiBurst::Play(*layer, {canvas.x / 2, canvas.y * 0.62f}, 48,
                        {pack, Color{1.0f, 0.83f, 0.36f, 1}, Color::White(), Color{0.36f, 0.42f, 0.78f, 1}},
                        ++bursts_);
    if (!level || !level->packInfo || !level->categoryInfo || !level->levelData) return;
    const PackInfo& packInfo = *level->packInfo;
    const CategoryInfo& category = *level->categoryInfo;
    int categoryIndex = 0;
    // The category is found by address, so categoryInfo must point into this very vector; a copy
    // would leave the index at 0.
    for (size_t i = 0; i < packInfo.categoryInfos.size(); ++i)
        if (&packInfo.categoryInfos[i] == &category) categoryIndex = static_cast<int>(i);
    const CompletionCard::Kind kind = CompletionCard::For(
        level->levelData->CategoryLevelNumber, static_cast<int>(category.LevelDatas.size()), categoryIndex,
        static_cast<int>(packInfo.categoryInfos.size()));
    if (kind == CompletionCard::Kind::None) return;
    RemoveRibbon();
    GameObject& holder = layer->scene().CreateObject("CompletionBanner", layer);
    RectTransform& rt = holder.transform();
    rt.SetAnchor({0.5f, 1});
    rt.pivot = {0.5f, 1};
    // Hung by its top edge 190 units below the canvas top and 150 high, the ribbon spans 190 to
    // 340, and the second burst at 260 starts near its middle.
    rt.anchoredPosition = {0, -190};
    rt.sizeDelta = {700, 150};
    CompletionCard::Build(holder, kind, kind == CompletionCard::Kind::Pack ? packInfo.packName : category.displayName);
    ribbon_ = &holder;
    // A second, larger burst for the bigger moment.
    ConfettiBurst::Play(*layer, {canvas.x / 2, canvas.y - 260}, kind == CompletionCard::Kind::Pack ? 90 : 60,
                        {Color{1.0f, 0.83f, 0.36f, 1}, Color::White(), pack}, ++bursts_);
}

void CelebrationPopups::RemoveRibbon() {
    // Clearing the pointer makes a second call harmless and keeps ribbon() from returning a
    // destroyed object.
    if (ribbon_) GameObject::Destroy(ribbon_);
    ribbon_ = nullptr;
}

void CelebrationPopups::EnterLevel() {
    if (board && wheel) LevelEntrance::Play(*board, *wheel);
}

}  // namespace brenvik
