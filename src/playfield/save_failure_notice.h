#pragma once
// A short notice that progress could not be saved. Shown once for a run of failed saves (the
// save manager raises OnSaveFailed once until a save works again), hidden after kShowSeconds.
#include <string>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/text.h"

namespace brenvik {

class SaveFailureNotice : public Component {
public:
    static constexpr double kShowSeconds = 4.0;

    // The object showing the notice: hidden until a save fails.
    GameObject* panel = nullptr;
    Text* label = nullptr;

    // The text on show, or empty.
    std::string Shown() const;
    void Show(const std::string& text);

    void Start() override;
    void OnDestroy() override;

private:
    ListenerId listener_ = 0;
    TaskId hideTask_ = 0;
};

}  // namespace brenvik
