#include "app/level_celebration.h"

#include <cmath>
#include <memory>

#include "app/script_driver.h"
#include "core/active_level.h"
#include "core/pack_info.h"
#include "core/level_data.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/celebration.h"
#include "playfield/pack_color.h"
#include "playfield/ui_utilities.h"
#include "playfield/word_board.h"
#include "shell/share_panel.h"

namespace brenvik {

void LevelCelebration::showSharePopup(ActiveLevel& level, bool isHelp) {
    WaveBeforeSharing(level, isHelp);
    if (share) share->showSharePopup(level, isHelp);
}

void LevelCelebration::showDailyPopupShare(ActiveLevel& level, bool isHelp) {
    WaveBeforeSharing(level, isHelp);
    if (share) share->showDailyPopupShare(level, isHelp);
}

void LevelCelebration::WaveBeforeSharing(ActiveLevel& level, bool isHelp) {
    if (isHelp || !share || !level.levelData) return;
    WordBoard* board = level.levelData->LevelType() == LevelData::Type::Grid ? grid : list;
    const float end = board ? board->Wave(kWaveDelay) : 0;
    waveEnds_ = Time::time() + end;
    share->HoldNextOpening(end);
}

bool LevelCelebration::waving() const { return Time::time() < waveEnds_; }

int LevelCelebration::confetti() const {
    int pieces = 0;
    if (layer)
        for (ConfettiBurst* burst : layer->GetComponentsInChildren<ConfettiBurst>()) pieces += burst->piecesLeft();
    return pieces;
}

std::string LevelCelebration::ribbonTitle() const {
    if (!ribbon_) return {};
    GameObject* title = ribbon_->Find("CompletionRibbon/Title/Text");
    Text* text = title ? title->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

bool LevelCelebration::Show(const std::string& id, PopupValues inData, PopupClosed onClosed) {
    if (!popups) return false;
    if (id != "level_complete") return popups->Show(id, std::move(inData), std::move(onClosed));
    PopupValues data = inData;
    auto wrapped = [this, onClosed = std::move(onClosed)](bool cancelled, const PopupValues& out) {
        const std::string* action = out.empty() ? nullptr : std::any_cast<std::string>(&out[0]);
        const bool next = !cancelled && action && *action == "play_next";
        RemoveRibbon();
        if (onClosed) onClosed(cancelled, out);
        if (next) EnterLevel();
    };
    const bool shown = popups->Show(id, std::move(inData), std::move(wrapped));
    if (shown) Celebrate(data);
    return shown;
}

void LevelCelebration::Celebrate(const PopupValues& inData) {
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
    rt.anchoredPosition = {0, -190};
    rt.sizeDelta = {700, 150};
    CompletionCard::Build(holder, kind, kind == CompletionCard::Kind::Pack ? packInfo.packName : category.displayName);
    ribbon_ = &holder;
    // A second, larger burst for the bigger moment.
    ConfettiBurst::Play(*layer, {canvas.x / 2, canvas.y - 260}, kind == CompletionCard::Kind::Pack ? 90 : 60,
                        {Color{1.0f, 0.83f, 0.36f, 1}, Color::White(), pack}, ++bursts_);
}

void LevelCelebration::RemoveRibbon() {
    if (ribbon_) GameObject::Destroy(ribbon_);
    ribbon_ = nullptr;
}

void LevelCelebration::EnterLevel() {
    if (board && wheel) LevelEntrance::Play(*board, *wheel);
}

void RegisterCelebrationCommands(ScriptDriver& driver) {
    Engine& engine = driver.engine();
    driver.AddStateWriter([&engine](Json& state) {
        Scene* scene = engine.scene();
        LevelCelebration* c = scene ? scene->FindObjectOfType<LevelCelebration>() : nullptr;
        if (!c) return;
        const std::string title = c->ribbonTitle();
        state["celebration"] = {
            {"waving", c->waving()}, {"confetti", c->confetti()}, {"ribbon", title.empty() ? Json() : Json(title)}};
        if (c->ribbon() && state.contains("layout")) {
            // Screen pixels, origin top-left: the canvas's top edge is the screen's first row.
            const Rect r = Utilities::WorldRect(c->ribbon()->transform());
            const Vector2 a = engine.mapping().CanvasToScreen({r.x, r.y + r.height});
            const Vector2 b = engine.mapping().CanvasToScreen({r.x + r.width, r.y});
            state["layout"]["ribbon"] = Json::array({std::lround(a.x), std::lround(a.y), std::lround(b.x - a.x),
                                                     std::lround(b.y - a.y)});
        }
    });
}

}  // namespace brenvik
