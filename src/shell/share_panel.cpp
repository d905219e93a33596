#include "shell/share_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_controller.h"
#include "platform/app_paths.h"
#include "platform/button.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/share_sheet.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {

constexpr const char* kTileTag = "popupShare";
constexpr Vector2 kStripSize{1080, 768};  // the captured strip on the reference canvas
// The step's card, from the strip card's top (its centre 120 above the middle, 730 tall) to a
// margin under the buttons (140 tall, just under the strip card).
constexpr float kButtonsY = 120 - 384 - 2 - 70;  // their top just below the captured strip
constexpr float kFrameTop = 120 + 365, kFrameHeight = kFrameTop - kButtonsY + 70 + 50;
constexpr float kMaxRowWidth = 960;       // widest tile row the card shows unscaled

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Centres the row on the parent's origin: the first tile's centre lies half a step inside the
// row's left edge. Five letters give step 100 and firstX 50 - 250 = -200, so the last tile is at
// 200; ten give step 75 and run from -337.5 to 337.5.
ShareTileRow ShareTileLayout(int n) {
    ShareTileRow row;
    row.small = n >= 9;
    row.step = row.small ? 75.0f : 100.0f;
    row.firstX = (row.small ? 37.5f : 50.0f) - row.step * static_cast<float>(n) / 2.0f;
    return row;
}

// Works upwards from the bottom edge, then flips to a top-left origin at the end. For a 1080 x
// 1920 screen with centreYUp 1080, height is 768, lowerEdge is 1080 - 384 = 696 and y is 1920 -
// (696 + 768) = 456.
PixelStrip ShareCaptureStrip(int screenWidth, int screenHeight, float centreYUp) {
    const int height = static_cast<int>(std::nearbyint(screenHeight / 2.5));  // halves to even
    const int lowerEdge = static_cast<int>(centreYUp) - height / 2;
    PixelStrip strip;
    strip.width = screenWidth;
    strip.height = height;
    strip.y = screenHeight - (lowerEdge + height);
    return strip;
}

std::string ShareQuestion(ShareLevelKind kind, int gameLevelNumber, const std::string& catName) {
    // Regular level 281 still names the category and 282 no longer does; daily levels never do,
    // whatever their number.
    const bool associated = kind == ShareLevelKind::Special ||
                            (kind == ShareLevelKind::Regular && gameLevelNumber < 282);
    if (associated)
        return "Can you re-arrange the letters to form a word associated with " + catName + "?";
    return "Can you re-arrange the letters to form a valid word?";
}

std::string ShareWordFor(LevelData& level) {
    int letterIndex = 0;
    // letterIndex is there only because the call needs it; its value is not read.
    if (const WordData* w = level.GetLevelWordData(0, 0, letterIndex)) return w->Word;
    const WordData* best = nullptr;
    for (const WordData& w : level.Words())
        if (!best || w.Word.size() > best->Word.size()) best = &w;
    return best ? best->Word : std::string();
}

std::string ShareFileStem(ShareLevelKind kind, int gameLevelNumber, bool isHelp) {
    std::string stem = "brenvik-";
    if (kind == ShareLevelKind::Daily) stem += "daily-";
    if (kind == ShareLevelKind::Special) stem += "special-";
    stem += "level-" + std::to_string(gameLevelNumber);
    // A plea for help and the solved puzzle of the same level are two pictures: neither
    // replaces the other among the player's shares.
    if (isHelp) stem += "-help";
    return stem;
}

void SharePanel::showSharePopup(ActiveLevel& level, bool isHelp) {
    Open(level, isHelp, ShareLevelKind::Regular);
}

void SharePanel::showDailyPopupShare(ActiveLevel& level, bool isHelp) {
    Open(level, isHelp, GameController::speciaLBool() ? ShareLevelKind::Special : ShareLevelKind::Daily);
}

void SharePanel::Open(ActiveLevel& level, bool isHelp, ShareLevelKind kind) {
    const float hold = std::exchange(hold_, 0.0f);
    if (!level.levelData) return;
    if (open_) CloseStep();  // a second opening replaces the first
    LevelData& data = *level.levelData;
    kind_ = kind;
    levelNumber_ = data.GameLevelNumber;

    // One fresh random number per letter, letters ordered by them.
    std::string word = ShareWordFor(data);
    std::vector<std::pair<unsigned, char>> keyed;
    for (char c : word) keyed.emplace_back(rng_(), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    tiles_.clear();
    for (const auto& [key, c] : keyed) tiles_ += c;
    LayOutTiles(tiles_);

    bonusWordtoShare.clear();
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (i) bonusWordtoShare += ',';
        bonusWordtoShare += tiles_[i];
    }
    catName = level.categoryInfo ? level.categoryInfo->displayName : std::string();

    if (headingText) {
        GameController* gc = GameController::Instance();
        std::uniform_int_distribution<size_t> pick(0, 4);
        headingText->text = isHelp ? "Ask a friend for help!"
                                   : (gc ? gc->SharePopupHeadings()[pick(rng_)] : std::string());
    }
    if (headingBackground && !ShrPopupHeadBg.empty()) {
        std::uniform_int_distribution<size_t> pick(0, ShrPopupHeadBg.size() - 1);
        headingBackground->color = ShrPopupHeadBg[pick(rng_)];
    }
    if (msgText) msgText->text = ShareQuestion(kind, levelNumber_, catName);

    ssFilePath_.clear();
    open_ = true;
    isHelp_ = isHelp;
    // The back key closes the step as its dismiss button does, never the screen beneath.
    backKey_.Push([this] { dismissSharePopup(); });
    if (shareImgPanel) shareImgPanel->SetActive(true);
    Appear(hold);
    TakeSSAndShare(hold);
}

// Without a hold the panel is opaque at once. With one, alpha fades from 0 to 1 after the hold has
// passed. Earlier animations are removed first so that they cannot go on changing the same alpha.
void SharePanel::Appear(float hold) {
    if (!shareImgPanel) return;
    UIAnimation::DestroyAllAnimations(*shareImgPanel);
    CanvasGroup* group = shareImgPanel->GetComponent<CanvasGroup>();
    if (!group) group = &shareImgPanel->AddComponent<CanvasGroup>();
    group->alpha = 1;
    if (hold <= 0) return;
    UIAnimation& fade = UIAnimation::Alpha(*shareImgPanel, 0, 1, kAppearDuration);
    fade.style = UIAnimation::Style::EaseOut;
    fade.loopType = UIAnimation::LoopType::None;
    fade.startDelay = hold;
    fade.startOnFirstFrame = true;  // unseen from the start
    fade.Play();
}

void SharePanel::LayOutTiles(const std::string& letters) {
    if (!popupShareParent) return;
    const ShareTileRow row = ShareTileLayout(static_cast<int>(letters.size()));
    const float side = row.small ? 68.0f : 90.0f;
    const float rotation = [&] {
        float r = 0;
        for (GameObject* o = popupShareParent; o; o = o->parent()) r += o->transform().localRotation;
        return r;
    }();
    // A word longer than the card holds shrinks as a whole row; the tiles keep their layout.
    const float rowWidth = row.step * static_cast<float>(letters.size());
    const float fit = rowWidth > kMaxRowWidth ? kMaxRowWidth / rowWidth : 1.0f;
    popupShareParent->transform().localScale = {fit, fit};
    float x = row.firstX;
    for (char c : letters) {
        GameObject& tile = Ui::MakeRect(*popupShareParent, row.small ? "ShareTileSmall" : "ShareTile",
                                        {0.5f, 0.5f}, {x, -130}, {side, side});
        tile.SetTag(kTileTag);
        tile.transform().localRotation = rotation;
        tile.transform().localScale = {1, 1};
        Ui::MakePanel(tile, kTheme.share.tile, side * 0.22f).raycastTarget = false;
        Text& letter = Ui::MakeLabel(tile, "LetterText", row.small ? 46 : 60);
        letter.text = Upper(std::string(1, c));
        letter.color = kTheme.share.tileLetter;
        x += row.step;
    }
}

// Captures half a second after the hold ends, when the 0.2 second fade is over: with a hold of 2
// the fade runs from 2 to 2.2 and the picture is taken at 2.5. The buttons follow one second
// later. A task still pending is stopped first, so only one runs.
void SharePanel::TakeSSAndShare(float hold) {
    if (captureTask_) StopCoroutine(captureTask_);
    // The panel and the hold are passed as parameters, not captured. A coroutine copies its
    // parameters into its own frame, whereas captures belong to the temporary lambda, which is
    // gone by the time the coroutine resumes after a wait.
    captureTask_ = StartCoroutine([](SharePanel* self, float hold) -> Sequence {
        co_await WaitForSeconds{hold + 0.5};
        Engine* engine = Engine::Current();
        if (engine && self->rectT) {
            // The picture is made of the frame as it stands now, drawn in full.
            engine->Draw();
            const ScreenMapping& map = engine->mapping();
            Vector2 centre = map.CanvasToScreen(self->rectT->transform().WorldPosition());
            // ShareCaptureStrip measures the centre from the bottom of the screen, hence the
            // subtraction.
            PixelStrip s = ShareCaptureStrip(map.screenWidth, map.screenHeight,
                                             static_cast<float>(map.screenHeight) - centre.y);
            Rect area{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
                      static_cast<float>(s.height)};
            std::filesystem::path file = AppPaths::CacheFolder() / "shared img.png";
            // On failure ssFilePath_ stays empty and the task carries on, so the buttons still
            // appear and the player can leave the panel.
            if (engine->SaveScreenshot(file, &area, true))
                self->ssFilePath_ = file;
            else
                Log::Warning("share picture could not be written to " + file.string());
        }
        co_await WaitForSeconds{1.0};
        // Cleared before the task ends, so that CloseStep does not try to stop a finished task.
        self->captureTask_ = 0;
        self->ShowSharingButtons();
    }(this, hold));
}

void SharePanel::ShowSharingButtons() {
    if (shareBtn) shareBtn->gameObject().SetActive(true);
    if (dismissBtn) dismissBtn->gameObject().SetActive(true);
}

std::string SharePanel::ShareText() const {
    return "Get Brenvik on\n Play Store :" + playStoreLink + "\n App Store :" + appStoreLink;
}

void SharePanel::ShowSharingOpts() {
    if (!open_ || sharing_) return;
    sharing_ = true;
    StartCoroutine([](SharePanel* self) -> Sequence {
        co_await NextFrame{};
        if (!self->ssFilePath_.empty()) {
            ShareSheet::Shared().Share(self->ssFilePath_, ShareFileStem(self->kind_, self->levelNumber_, self->isHelp_),
                                       "Try Brenvik", self->ShareText());
        }
        self->sharing_ = false;
        self->CloseStep();
        if (GameController* gc = GameController::Instance()) gc->shareStepShared();
    }(this));
}

void SharePanel::dismissSharePopup() {
    // Ignored while a share is under way, so one opening reports either shared or dismissed, not
    // both.
    if (!open_ || sharing_) return;
    CloseStep();
    if (GameController* gc = GameController::Instance()) gc->dismissSharePopup();
}

void SharePanel::CloseStep() {
    if (captureTask_) StopCoroutine(captureTask_);
    captureTask_ = 0;
    for (GameObject* tile : scene().FindGameObjectsWithTag(kTileTag)) GameObject::Destroy(tile);
    if (headingText) headingText->text.clear();
    if (msgText) msgText->text.clear();
    catName.clear();
    bonusWordtoShare.clear();
    tiles_.clear();
    open_ = false;
    backKey_.Remove();
    if (shareImgPanel) {
        UIAnimation::DestroyAllAnimations(*shareImgPanel);  // a fade still waiting
        if (auto* group = shareImgPanel->GetComponent<CanvasGroup>()) group->alpha = 1;
        shareImgPanel->SetActive(false);
    }
}

std::string SharePanel::heading() const { return headingText ? headingText->text : std::string(); }
std::string SharePanel::question() const { return msgText ? msgText->text : std::string(); }

SharePanel& BuildSharePanel(GameObject& parent) {
    Scene& scene = parent.scene();
    GameObject& holder = scene.CreateObject("ShareStep", &parent);
    holder.transform().StretchToParent();
    SharePanel& panel = holder.AddComponent<SharePanel>();

    GameObject& root = scene.CreateObject("shareImgPanel", &holder);
    root.transform().StretchToParent();
    root.AddComponent<Image>().color = kTheme.card.backdrop;  // takes the touches behind the panel
    panel.shareImgPanel = &root;

    // One card holds the step: the picture's strip at its top, the buttons below it (they stay
    // out of the picture).
    GameObject& frame = Ui::MakeRect(root, "Frame", {0.5f, 0.5f}, {0, kFrameTop - kFrameHeight / 2},
                                     {1010, kFrameHeight});
    Ui::MakePanel(frame, kTheme.card.fill, 48).raycastTarget = false;

    // The strip that becomes the picture: heading, tiles and question on one card.
    GameObject& strip = Ui::MakeRect(root, "rectT", {0.5f, 0.5f}, {0, 120}, kStripSize);
    panel.rectT = &strip;
    GameObject& card = Ui::MakeRect(strip, "Card", {0.5f, 0.5f}, {0, 0}, {1010, 730});
    Ui::MakePanel(card, kTheme.card.fill, 48);

    GameObject& cont = Ui::MakeRect(root, "Cont", {0.5f, 0.5f}, {0, 120 + 230}, {940, 230});
    panel.headingBackground = &Ui::MakePanel(cont, kTheme.share.heading, 40);
    Text& heading = Ui::MakeText(cont, "headingText", "", 46, Color::White(), TextAnchor::MiddleCenter);
    heading.transform().sizeDelta = {-60, -24};  // inset inside the heading background
    panel.headingText = &heading;

    GameObject& tileParent = Ui::MakeRect(root, "popupShareParent", {0.5f, 0.5f}, {0, 120 + 150}, {0, 0});
    panel.popupShareParent = &tileParent;

    GameObject& ui = scene.CreateObject("UIContainer", &root);
    ui.transform().StretchToParent();
    GameObject& msgBox = Ui::MakeRect(ui, "msgText", {0.5f, 0.5f}, {0, 120 - 200}, {920, 220});
    Text& msg = msgBox.AddComponent<Text>();
    msg.fontSize = 48;
    msg.color = kTheme.card.title;
    msg.alignment = TextAnchor::MiddleCenter;
    msg.fontStyle = FontStyle::Bold;
    msg.raycastTarget = false;
    panel.msgText = &msg;

    panel.shareBtn = &Ui::MakeButton(ui, "ShareBtn", "Share", {0.5f, 0.5f}, {-230, kButtonsY},
                                     {400, 140}, kTheme.button.go, 56);
    panel.dismissBtn = &Ui::MakeButton(ui, "DismissBtn", "Not now", {0.5f, 0.5f},
                                       {230, kButtonsY}, {400, 140}, kTheme.button.dismiss, 56);
    panel.shareBtn->onClick.AddListener([&panel] { panel.ShowSharingOpts(); });
    panel.dismissBtn->onClick.AddListener([&panel] { panel.dismissSharePopup(); });
    // Hidden until the first capture; nothing hides them again afterwards.
    panel.shareBtn->gameObject().SetActive(false);
    panel.dismissBtn->gameObject().SetActive(false);

    // Heading colours white reads on (3:1 and more at 46 px).
    panel.ShrPopupHeadBg.assign(std::begin(kTheme.share.headings), std::end(kTheme.share.headings));
    root.SetActive(false);
    return panel;
}

}  // namespace brenvik
