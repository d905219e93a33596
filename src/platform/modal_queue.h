#pragma once
// ModalQueue: cards that open by themselves (the consent question, start-up rewards, server
// messages) wait their turn here, so that one is up at a time instead of a pile of backdrops.
// An entry opens once nothing modal is up: no check added with AddBusyCheck answers true (the
// popup manager's: a popup is open) and nothing holds the back key (the share step, an ad, a
// message card; see BackKeyStack). At most one entry opens per frame.
//
// The queue only orders: what an entry shows, pays or answers is its own business.
// One per scene, made on first use on an object of its own.
#include <functional>
#include <string>
#include <vector>

#include "platform/singleton_component.h"

namespace brenvik {

class ModalQueue : public SingletonComponent<ModalQueue> {
  public:
    // The queue of the current scene, created when there is none yet; nullptr without a scene.
    static ModalQueue* Get();

    // Adds a card (name for the log and the driver; open shows it). A card marked first goes
    // before every card still waiting (the consent question does); it opens at once when
    // nothing is up.
    void Enqueue(std::string name, std::function<void()> open, bool first = false);
    void AddBusyCheck(std::function<bool()> busy);

    // Names of the cards still waiting, next first.
    std::vector<std::string> Waiting() const;
    // True while something modal is up.
    bool Busy() const;

    void Update() override;

  private:
    void OpenNextIfFree();
    struct Entry {
        std::string name;
        std::function<void()> open;
    };
    std::vector<Entry> waiting_;
    std::vector<std::function<bool()>> busyChecks_;
};

}  // namespace brenvik
