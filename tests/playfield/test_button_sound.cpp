// The click every factory-made button plays goes to the audio service the factory was given,
// with no game controller in the scene.
#include <gtest/gtest.h>

#include "platform/audio_service.h"
#include "platform/button.h"
#include "playfield/ui_factory.h"
#include "playfield_harness.h"

using namespace brenvik;
using namespace brenvik::test;

namespace {

struct RecordingAudio : IAudioService {
    std::vector<std::string> played;
    void Play(const std::string& soundName) override { played.push_back(soundName); }
};

TEST(ButtonSound, ClicksGoToTheServiceGivenAtClickTimeAndStopWhenItIsForgotten) {
    PlayfieldScene s;
    RecordingAudio first, second;
    Ui::SetAudioService(nullptr);
    Button& button = Ui::MakeButton(s.Area(400, 400), "Play", "Play", {0.5f, 0.5f}, {0, 0}, {200, 80},
                                    Color::White());
    button.Press();  // no service yet: silent, and no crash
    Ui::SetAudioService(&first);  // given after the button was built
    button.Press();
    Ui::ForgetAudioService(&second);  // another player going away leaves the service alone
    button.Press();
    Ui::SetAudioService(&second);
    button.Press();
    Ui::ForgetAudioService(&second);
    button.Press();
    EXPECT_EQ(first.played, (std::vector<std::string>{"button-click", "button-click"}));
    EXPECT_EQ(second.played, (std::vector<std::string>{"button-click"}));
    EXPECT_EQ(Ui::AudioService(), nullptr);
}

}  // namespace
