// The sound player: switches, overlapping plays, clean-up of finished one-shots and the
// switches' record in the save file. Runs on SDL's silent driver; "playing" is measured on the
// test clock from each clip's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "core/save_manager.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "playfield/ui_factory.h"
#include "shell/sound_manager.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

using Type = SoundManager::SoundType;

// A mono 16-bit WAV of the given length.
void WriteWav(const fs::path& file, double seconds) {
    const int rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))));
}

class SoundManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Audio::Shared().Open(); }
    static void TearDownTestSuite() { Audio::Shared().Close(); }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("brenvik-sound-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        WriteWav(dir / "blip.wav", 0.2);
        WriteWav(dir / "loop.wav", 1.0);
    }
    void TearDown() override {
        scene.reset();
        fs::remove_all(dir);
    }

    // A fresh scene with a save manager in dir and a sound manager with two sounds.
    SoundManager& Build() {
        scene = std::make_unique<Scene>("sound");
        scene->CreateObject("SaveManager").AddComponent<SaveManager>(dir);
        GameObject& obj = scene->CreateObject("SoundManager");
        obj.SetActive(false);
        SoundManager& sm = obj.AddComponent<SoundManager>();
        sm.soundInfos = {{"blip", (dir / "blip.wav").string(), Type::SoundEffect, false, 1},
                         {"music", (dir / "loop.wav").string(), Type::Music, true, 0.5f}};
        obj.SetActive(true);
        Frames(1);  // Start
        return sm;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->clock().AdvanceFixed();
            scene->Update();
        }
    }
    int SoundObjects(SoundManager& sm) const {
        int n = 0;
        for (GameObject* c : sm.gameObject().children()) n += !c->destroyed();
        return n;
    }

    fs::path dir;
    std::unique_ptr<Scene> scene;
};

// Buttons look the factory's audio service up at each click: a sound player that goes with its
// scene must not stay behind there for the next scene's buttons to call.
TEST_F(SoundManagerTest, GoingAwayTakesItselfOutOfTheWidgetFactory) {
    SoundManager& sm = Build();
    Ui::SetAudioService(&sm);
    scene.reset();
    EXPECT_EQ(Ui::AudioService(), nullptr);
}

TEST_F(SoundManagerTest, SwitchTable) {
    SoundManager& sm = Build();
    // First start without a record: music silent, effects on.
    EXPECT_FALSE(sm.IsMusicOn());
    EXPECT_TRUE(sm.IsSoundEffectsOn());
    EXPECT_TRUE(sm.LoopingIds().empty());

    struct Step {
        Type type;
        bool on;
        std::vector<std::string> looping;
    };
    const Step steps[] = {
        {Type::Music, true, {"music"}},          // on: the loop starts at once
        {Type::Music, true, {"music"}},          // same value: not started twice
        {Type::SoundEffect, true, {"music"}},    // effects already on: nothing replays
        {Type::Music, false, {}},                // off: stopped and removed
        {Type::Music, false, {}},
    };
    for (const Step& s : steps) {
        sm.SetSoundTypeOnOff(s.type, s.on);
        EXPECT_EQ(sm.LoopingIds(), s.looping);
    }
    EXPECT_TRUE(sm.TakePlayedIds().empty());  // no one-shot was started by a switch
}

TEST_F(SoundManagerTest, PlaysOverlapAndFinishedOnesAreCleanedUp) {
    SoundManager& sm = Build();
    sm.Play("blip");
    Frames(3);
    sm.Play("blip");
    EXPECT_EQ(sm.playingAudioSources.size(), 2u);
    EXPECT_EQ(SoundObjects(sm), 2);
    EXPECT_EQ(sm.TakePlayedIds(), (std::vector<std::string>{"blip", "blip"}));
    EXPECT_TRUE(sm.TakePlayedIds().empty());

    sm.Play("no-such-sound");  // unknown: nothing made
    EXPECT_EQ(SoundObjects(sm), 2);

    Frames(15);  // 0.25 s: both 0.2 s clips have ended
    EXPECT_TRUE(sm.playingAudioSources.empty());
    EXPECT_EQ(SoundObjects(sm), 0);

    sm.SetSoundTypeOnOff(Type::SoundEffect, false);
    sm.Play("blip");
    EXPECT_TRUE(sm.playingAudioSources.empty());
}

TEST_F(SoundManagerTest, DelayedPlayStartsLaterAndStopCancelsIt) {
    SoundManager& sm = Build();
    sm.Play("blip", false, 0.5f);
    Frames(20);
    EXPECT_EQ(sm.playingAudioSources.size(), 1u);  // still waiting counts as playing
    sm.Stop("blip");
    EXPECT_TRUE(sm.playingAudioSources.empty());
}

TEST_F(SoundManagerTest, SwitchesSurviveARestartAndBadRecordsKeepDefaults) {
    {
        SoundManager& sm = Build();
        sm.SetSoundTypeOnOff(Type::Music, true);
        sm.SetSoundTypeOnOff(Type::SoundEffect, false);
        ASSERT_TRUE(SaveManager::Instance()->Save());
    }
    {
        SoundManager& sm = Build();
        EXPECT_TRUE(sm.IsMusicOn());
        EXPECT_FALSE(sm.IsSoundEffectsOn());
        EXPECT_EQ(sm.LoopingIds(), std::vector<std::string>{"music"});  // music loops from the start
    }
    scene.reset();
    std::ofstream(dir / "save.json") << R"({"sound_manager": {"is_music_on": "yes", "is_sound_effects_on": 0}})";
    SoundManager& sm = Build();
    EXPECT_FALSE(sm.IsMusicOn());
    EXPECT_TRUE(sm.IsSoundEffectsOn());
}

}  // namespace
}  // namespace brenvik
