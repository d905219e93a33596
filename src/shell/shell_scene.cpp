#include "shell/shell_scene.h"

#include "online/online_hooks.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/button.h"
#include "playfield/popup.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/popup_manager.h"
#include "shell/screen.h"
#include "shell/screen_back_button.h"
#include "shell/screen_manager.h"
#include "shell/shell_ui.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {


GameObject& Layer(Scene& scene, GameObject& canvas, const char* name) {
    GameObject& obj = scene.CreateObject(name, &canvas);
    obj.transform().StretchToParent();
    return obj;
}

// A caption of the top bar that fades with the screens; starts hidden.
Text& Caption(GameObject& bar, const char* name, Vector2 position, Vector2 size, int fontSize) {
    GameObject& box = Ui::MakeRect(bar, name, {0.5f, 0.5f}, position, size);
    Text& t = Ui::MakeText(box, "Text", "", fontSize, kTheme.screen.text);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = fontSize / 2;
    t.resizeTextMaxSize = fontSize;
    ScreenBackButton::HidePart(t.gameObject());
    return t;
}

void BuildTopBar(Scene& scene, GameObject& layer, UIController& ui) {
    GameObject& bar = Ui::MakeRect(layer, "TopBar", {0.5f, 1}, {0, -75}, {0, 150});
    bar.transform().anchorMin = {0, 1};
    bar.transform().anchorMax = {1, 1};
    Ui::MakePanel(bar, kTheme.screen.bar, 0).raycastTarget = false;
    Button& back = Ui::MakeButton(bar, "BackButton", "", {0, 0.5f}, {95, 0}, {130, 110}, kTheme.button.tool, 40);
    // An arrow from two bars.
    for (float angle : {45.f, -45.f}) {
        GameObject& stroke = Ui::MakeRect(back.gameObject(), "Arrow", {0.5f, 0.5f},
                                          {-6, angle > 0 ? 14.f : -14.f}, {52, 14});
        stroke.transform().localRotation = angle;
        Ui::MakePanel(stroke, Color::White(), 7).raycastTarget = false;
    }
    back.gameObject().AddComponent<ScreenBackButton>();
    ui.topBarBackButton = &back.gameObject();
    ui.topBarPackText = &Caption(bar, "PackCaption", {-40, 30}, {560, 56}, 40);
    ui.topBarCategoryText = &Caption(bar, "CategoryCaption", {-40, -26}, {560, 62}, 48);
    ui.topBarLevelText = &Caption(bar, "LevelCaption", {-40, 0}, {560, 110}, 56);
    (void)scene;
}

}  // namespace

ShellObjects BuildShell(Scene& scene) {
    ShellObjects out;
    ShellLayers& layers = out.layers;
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.transform().StretchToParent();
    layers.canvas = &canvas;
    layers.background = &Layer(scene, canvas, "Background");
    layers.screens = &Layer(scene, canvas, "Screens");
    layers.topBar = &Layer(scene, canvas, "TopBarLayer");
    layers.panels = &Layer(scene, canvas, "Panels");
    layers.popups = &Layer(scene, canvas, "Popups");
    // Coins fly over everything, the popups that send them included.
    layers.flight = &Layer(scene, canvas, "FlightLayer");

    // The background picture, shaded for contrast.
    GameObject& bg = scene.CreateObject("BackgroundImage", layers.background);
    bg.transform().StretchToParent();
    auto& bgImage = bg.AddComponent<Image>();
    bgImage.color = kTheme.screen.backgroundBottom;
    bgImage.raycastTarget = false;
    GameObject& shade = scene.CreateObject("Shade", layers.background);
    shade.transform().StretchToParent();
    auto& shadeImage = shade.AddComponent<Image>();
    shadeImage.color = kTheme.screen.shade;
    shadeImage.raycastTarget = false;
    out.shade = &shadeImage;

    GameObject& managers = scene.CreateObject("Shell");
    out.screenManager = &managers.AddComponent<ScreenManager>();
    out.popupManager = &managers.AddComponent<PopupManager>();
    GameObject& uiObject = scene.CreateObject("UIController");
    out.uiController = &uiObject.AddComponent<UIController>();
    out.uiController->backgroundImage = &bgImage;

    // The online module reaches the menus through these.
    OnlineHooks::showScreen = [](const std::string& id) {
        if (ScreenManager* sm = ScreenManager::Instance()) sm->Show(id);
    };
    OnlineHooks::setBackground = [](const std::filesystem::path& picture) {
        if (UIController* ui = UIController::Instance()) ui->SetBackgroundFile(picture);
    };
    OnlineHooks::parametersApplied = [] {
        if (UIController* ui = UIController::Instance()) ui->updateHintsText();
    };

    for (const std::string& id : ShellRegistry::Refused())
        Log::Error("shell: the id \"" + id + "\" was registered twice; the second is ignored");

    const auto parts = ShellRegistry::ScreenParts();
    for (const ScreenEntry& entry : ShellRegistry::Screens()) {
        GameObject& obj = scene.CreateObject("Screen_" + entry.id, layers.screens);
        obj.transform().StretchToParent();
        // Takes every touch on the screen, so nothing behind it can be pressed.
        obj.AddComponent<Image>().color = Color::Clear();
        auto& screen = obj.AddComponent<Screen>();
        screen.id = entry.id;
        screen.adjustForBannerAd = entry.adjustForBannerAd;
        for (TransitionInfo* t : {&screen.showTransition, &screen.hideTransition}) {
            t->animationType = TransitionInfo::Type::Swipe;
            t->animationDuration = 0.3f;
            t->animationStyle = UIAnimation::Style::EaseOut;
        }
        screen.Fader();
        if (entry.build) entry.build(screen, layers);
        for (const ScreenPartEntry& part : parts)
            if (part.screenId == entry.id && part.build) part.build(screen, layers);
        out.screenManager->screens.push_back(&screen);
    }
    for (const ScreenPartEntry& part : parts)
        if (!out.screenManager->GetScreenById(part.screenId))
            Log::Error("shell: a part for the unknown screen \"" + part.screenId + "\" is ignored");

    BuildTopBar(scene, *layers.topBar, *out.uiController);

    for (const PopupEntry& entry : ShellRegistry::Popups()) {
        if (!entry.build) continue;
        Popup& popup = entry.build(*layers.popups, layers);
        out.popupManager->Register(entry.id, popup);
    }
    return out;
}

}  // namespace brenvik
