#include "app/level_celebration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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
#include "playfield/level_complete_popup.h"
#include "playfield/pack_color.h"
#include "playfield/theme.h"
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

// Has to run before the panel is asked to open, since the hold applies to its next opening. A help
// opening sets no hold and leaves waveEnds_ alone.
void LevelCelebration::WaveBeforeSharing(ActiveLevel& level, bool isHelp) {
    if (isHelp || !share || !level.levelData) return;
    WordBoard* board = level.levelData->LevelType() == LevelData::Type::Grid ? grid : list;
    // The result is used as seconds from now: if Wave returns 1.5 at time 10, waving() stays true
    // until 11.5 and the panel holds for 1.5 seconds. With no board the hold is 0.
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
    if (!ribbon()) return {};
    // The title is found by its path inside the ribbon, so renaming those objects makes this
    // return an empty string, which the state reports as null.
    GameObject* title = ribbon()->Find("Title/Text");
    Text* text = title ? title->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

bool LevelCelebration::Open(PopupRequest request) {
    if (!popups) return false;
    const LevelCompletePayload* card = request.PayloadOf(kLevelCompletePopup);
    if (!card) return popups->Open(std::move(request));
    const LevelCompletePayload data = *card;
    request.Then(kLevelCompletePopup, [this](const std::optional<LevelCompleteChoice>& choice) {
        if (choice == LevelCompleteChoice::PlayNext) EnterLevel();
    });
    const bool shown = popups->Open(std::move(request));
    if (shown) Celebrate(data);
    return shown;
}

void LevelCelebration::Celebrate(const LevelCompletePayload& card) {
    if (!layer) return;
    const ActiveLevel* level = card.level.get();
    CompletionCard::Kind kind = CompletionCard::Kind::None;
    if (level && level->packInfo && level->categoryInfo && level->levelData) {
        const PackInfo& packInfo = *level->packInfo;
        const CategoryInfo& category = *level->categoryInfo;
        int categoryIndex = 0;
        for (size_t i = 0; i < packInfo.categoryInfos.size(); ++i)
            if (&packInfo.categoryInfos[i] == &category) categoryIndex = static_cast<int>(i);
        kind = CompletionCard::For(level->levelData->CategoryLevelNumber, static_cast<int>(category.LevelDatas.size()),
                                   categoryIndex, static_cast<int>(packInfo.categoryInfos.size()));
        // The ribbon rides on the card, so it zooms in and out with it; the next opening
        // takes it off.
        RemoveRibbon();
        LevelCompletePopup* popup = layer->scene().FindObjectOfType<LevelCompletePopup>();
        if (kind != CompletionCard::Kind::None && popup && popup->animContainer) {
            ribbon_ = &CompletionCard::Build(popup->animContainer->gameObject(), kind,
                                             kind == CompletionCard::Kind::Pack ? packInfo.packName
                                                                                : category.displayName);
        }
    }
    // Two cannons low at the sides of the phone-wide column fire up and across the card; a
    // finished category or pack fires more, in gold.
    const Vector2 canvas = layer->scene().canvasSize();
    const float halfColumn = std::min(canvas.x / 2, canvas.y * 0.28f) * 0.85f;
    const Color pack = level ? PackColor(*level) : Color::White();
    const bool big = kind != CompletionCard::Kind::None;
    const Color gold = kTheme.play.confettiGold;
    const std::vector<Color> colours = big ? std::vector<Color>{gold, Color::White(), pack, gold}
                                           : std::vector<Color>{pack, gold, Color::White(), kTheme.button.accent};
    for (const float side : {-1.0f, 1.0f}) {
        ConfettiShot shot;
        shot.from = {canvas.x / 2 + side * halfColumn, canvas.y * 0.22f};
        shot.direction = std::numbers::pi_v<float> * (0.5f + side * 0.16f);  // inwards
        shot.spread = std::numbers::pi_v<float> * 0.3f;
        shot.reach = canvas.y * 0.6f;
        shot.count = big ? 60 : 36;
        ConfettiBurst::Play(*layer, shot, colours, ++bursts_);
    }
}

void LevelCelebration::RemoveRibbon() {
    if (ribbon_) GameObject::Destroy(ribbon_);
    // Cleared so that ribbon() does not look at a destroyed object.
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
        // The ribbon's box is added only if "layout" is already in the state. The writer in
        // RegisterLookCommands assigns that whole key, so it has to run before this one or it
        // would wipe the ribbon out.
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
