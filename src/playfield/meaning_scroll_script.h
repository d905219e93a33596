#pragma once
// The word-meaning panel of the game screen: a scrolling list of the words found so far with
// their meanings ("TEA : a hot drink"), rebuilt from the game controller's list in use each
// time it is shown.
#include <functional>
#include <string>

#include "platform/game_object.h"

namespace brenvik {

class ScrollRect;

class meaningScrollScript : public Component {
public:
    ScrollRect* scrollView = nullptr;
    GameObject* scrollContent = nullptr;
    // Makes one row under its parent; the row holds a text object named "num".
    std::function<GameObject&(GameObject& parent)> scrollItemPrefab;
    GameObject* scrollPanel = nullptr;
    GameObject* scrollItemObj = nullptr;

    // Rebuilds the rows from the list in use, scrolls to the top and shows the panel.
    void showScrollPanel();
    void hideScrollPanel();
    void generateItem(const std::string& word, const std::string& meaning);
    // Rows now under scrollContent, top first (for tests and the driver).
    std::vector<std::string> RowTexts() const;

    // The panel over the whole screen: a dimmed backdrop, a card with a title, the scroll
    // view and a close button ("CloseMeaningButton"). The panel starts hidden.
    static meaningScrollScript& Create(GameObject& parent);
};

}  // namespace brenvik
