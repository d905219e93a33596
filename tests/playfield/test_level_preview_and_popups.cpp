// The level preview's circle of letters, the popup base (show, hide, one callback per
// closing) and the level-complete popup's texts, bar and counting.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/button.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "playfield/level_complete_popup.h"
#include "playfield/level_preview_text.h"
#include "playfield/playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

// Centres of the six-vertex groups of a mesh.
std::vector<Vector2> GlyphCentres(const MeshBuilder& mb) {
    std::vector<UIVertex> stream;
    mb.GetUIVertexStream(stream);
    std::vector<Vector2> out;
    for (size_t k = 0; k + 5 < stream.size(); k += 6)
        out.push_back({(stream[k].position.x + stream[k + 1].position.x) / 2,
                       (stream[k].position.y + stream[k + 2].position.y) / 2});
    return out;
}

struct Preview : ::testing::Test {
    PlayfieldScene s;
    LevelPreviewText* text = nullptr;
    void SetUp() override {
        GameObject& obj = s.Area(200, 200, "preview");
        text = &obj.AddComponent<LevelPreviewText>();
        text->fontSize = 55;
        text->alignment = TextAnchor::MiddleCenter;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
    }
};

TEST_F(Preview, LettersSitOnTheCircleCounterClockwiseFromTheTopAndKeepTheirSize) {
    struct Case {
        std::string letters;
        float radius;
    };
    for (const Case& c : {Case{"abcdef", 65}, Case{"x", 40}, Case{"tone", 50}}) {
        SCOPED_TRACE(c.letters);
        text->text = c.letters;
        text->radius = c.radius;
        std::vector<Vector2> centres = GlyphCentres(text->GetMesh());
        ASSERT_EQ(centres.size(), c.letters.size());
        const double step = 2 * std::numbers::pi / static_cast<double>(c.letters.size());
        for (size_t k = 0; k < centres.size(); ++k) {
            EXPECT_NEAR(centres[k].x, -c.radius * std::sin(step * k), 1e-3);
            EXPECT_NEAR(centres[k].y, c.radius * std::cos(step * k), 1e-3);
        }
    }
    // Six letters at 65: the first on top, the second 60 degrees on, to the left.
    text->text = "abcdef";
    text->radius = 65;
    std::vector<Vector2> six = GlyphCentres(text->GetMesh());
    EXPECT_NEAR(six[0].x, 0, 1e-4);
    EXPECT_NEAR(six[0].y, 65, 1e-4);
    EXPECT_NEAR(six[1].x, -65 * std::sqrt(3.f) / 2, 1e-3);
    EXPECT_NEAR(six[1].y, 32.5f, 1e-3);

    // Glyphs move, not shrink: the quads keep the widths the text layout gave them.
    std::vector<UIVertex> stream;
    text->GetMesh().GetUIVertexStream(stream);
    EXPECT_GT(stream[1].position.x - stream[0].position.x, 10);
}

TEST_F(Preview, EmptyTextDrawsNothingAndANewRadiusRebuildsTheCircle) {
    text->text = "";
    EXPECT_EQ(text->GetMesh().currentVertCount(), 0);
    text->text = "ab";
    text->radius = 30;
    EXPECT_NEAR(GlyphCentres(text->GetMesh())[1].y, -30, 1e-3);
    text->radius = 80;
    EXPECT_NEAR(GlyphCentres(text->GetMesh())[1].y, -80, 1e-3);
}

// ---- the level-complete popup -----------------------------------------------------------------

struct LevelComplete : ::testing::Test {
    PlayfieldScene s;
    PackInfo pack;
    CategoryInfo category;
    std::shared_ptr<ActiveLevel> level;
    LevelCompletePopup* popup = nullptr;
    std::vector<std::optional<LevelCompleteChoice>> closings;

    void SetUp() override {
        pack.packName = "Harbour";
        pack.color = Color{0.2f, 0.4f, 0.8f, 1};
        category.displayName = "Ropes";
        for (int i = 0; i < 20; ++i) {
            category.LevelDatas.emplace_back(R"({"id":"x","letters":"abc","words":[]})");
            category.LevelDatas.back().CategoryLevelNumber = i + 1;
            category.LevelDatas.back().GameLevelNumber = 40 + i + 1;
        }
        level = std::make_shared<ActiveLevel>();
        level->packInfo = &pack;
        level->categoryInfo = &category;
        level->levelData = &category.LevelDatas[6];  // level 7 of 20
        GameObject& layer = s.scene.CreateObject("Popups");
        layer.transform().StretchToParent();
        popup = &LevelCompletePopup::Create(layer);
    }
    LevelCompletePayload Data(bool replay, int extraWords, bool last = false) {
        return {level, replay, 120, 30, 10, 200, 210, extraWords, 210, 210 + extraWords, last};
    }
    void Open(LevelCompletePayload data) {
        popup->Show(std::move(data), [this](std::optional<LevelCompleteChoice> choice) { closings.push_back(choice); });
    }
    std::string Shown(Text* t) const { return t->gameObject().activeInHierarchy() ? t->text : "<hidden>"; }
};

TEST_F(LevelComplete, AFirstCompletionCountsThePointsAndFillsTheBarFromTheLevelsPlace) {
    Open(Data(false, 2));
    EXPECT_EQ(popup->levelText->text, "LEVEL 47 COMPLETED");
    EXPECT_EQ(popup->packNameText->text, "Harbour");
    EXPECT_EQ(popup->nextLevelButtonText->text, "PLAY LEVEL 48");
    EXPECT_EQ(Shown(popup->categoryText), "Ropes 7 / 20");
    EXPECT_EQ(Shown(popup->extraWordsText), "+ 2 Extra Words");
    EXPECT_EQ(popup->gamePointsText->text, "120");
    EXPECT_NEAR(popup->categoryProgressSlider->value(), 0.3665f, 1e-5);
    EXPECT_NE(popup->animationEnumerator, 0u);

    // The show animation and a pause, then 0.5 s of counting, then 0.5 s of the bar.
    RunSeconds(s.scene, popup->animDuration + 0.25 + 0.25);
    int midway = std::stoi(popup->gamePointsText->text);
    EXPECT_GT(midway, 120);
    EXPECT_LT(midway, 150);
    RunSeconds(s.scene, 0.3);
    EXPECT_EQ(popup->gamePointsText->text, "150");
    RunSeconds(s.scene, 0.6);
    EXPECT_NEAR(popup->categoryProgressSlider->value(), 0.41175f, 1e-5);
    RunSeconds(s.scene, 1.0);
    EXPECT_EQ(popup->animationEnumerator, 0u);
    EXPECT_FALSE(popup->categoryCoinPrizeIcon->gameObject().activeSelf());  // its coins flew
    EXPECT_FALSE(popup->extraWordsCoinMarker->gameObject().activeSelf());
}

TEST_F(LevelComplete, ReplaysTheFirstLevelAndTheLastLevelShowWhatTheyShould) {
    EXPECT_FLOAT_EQ(LevelCompletePopup::ProgressFrom(1, 20), 0.095f);
    EXPECT_FLOAT_EQ(LevelCompletePopup::ProgressTo(20, 20), 1.0f);

    Open(Data(true, 3));  // a replay: points shown, no counting, no category or extra line
    EXPECT_EQ(Shown(popup->categoryText), "<hidden>");
    EXPECT_EQ(Shown(popup->extraWordsText), "<hidden>");
    EXPECT_FALSE(popup->categoryProgressSlider->gameObject().activeSelf());
    EXPECT_EQ(popup->animationEnumerator, 0u);
    RunSeconds(s.scene, 2);
    EXPECT_EQ(popup->gamePointsText->text, "120");
    popup->OnBackClicked();
    RunSeconds(s.scene, 0.5);

    Open(Data(false, 0, true));  // no extra words; the last level of the game
    EXPECT_EQ(Shown(popup->extraWordsText), "<hidden>");
    EXPECT_EQ(popup->nextLevelButtonText->text, "HOME");
    RunSeconds(s.scene, 3);
    EXPECT_TRUE(popup->extraWordsCoinMarker->gameObject().activeSelf());  // no extra coins flew
}

TEST_F(LevelComplete, AButtonPressedWhileCountingStopsItAndAnswersOnceNotCancelled) {
    Open(Data(false, 2));
    RunSeconds(s.scene, popup->animDuration + 0.25 + 0.2);
    const std::string during = popup->gamePointsText->text;
    popup->OnPlayNextClicked();
    popup->OnPlayNextClicked();  // a second tap on a closing card: nothing more
    EXPECT_EQ(popup->animationEnumerator, 0u);
    RunSeconds(s.scene, 2);
    EXPECT_EQ(popup->gamePointsText->text, during);  // the count stopped where it was
    EXPECT_TRUE(popup->categoryCoinPrizeIcon->gameObject().activeSelf());  // no coins flew
    ASSERT_EQ(closings.size(), 1u);
    EXPECT_EQ(closings[0], LevelCompleteChoice::PlayNext);
    EXPECT_FALSE(popup->gameObject().activeSelf());  // hidden once its fade ended

    // The device back key's closing is the cancelled one; the callback again runs once.
    Open(Data(false, 0));
    popup->Cancel();
    popup->Cancel();
    ASSERT_EQ(closings.size(), 2u);
    EXPECT_EQ(closings[1], std::nullopt);
}

}  // namespace
