#pragma once
// BackKeyStack: what the device back key does while something that is not a popup is up (the
// share step, a full-screen ad, a server message card). Such a part pushes a handler as it
// opens and removes it as it closes; the screen manager asks the newest handler first, before
// the popups and the screens, so the key never reaches what lies underneath.
//
// One per scene, made on first use on an object of its own. A handler may remove itself (or
// push another) while it runs.
#include <functional>
#include <vector>

#include "platform/singleton_component.h"

namespace brenvik {

class BackKeyStack : public SingletonComponent<BackKeyStack> {
  public:
    using Handler = std::function<void()>;
    using Id = int;

    // The stack of the current scene, created when there is none yet; nullptr without a scene.
    static BackKeyStack* Get();

    // Puts handler on top; returns the id that removes it.
    Id Push(Handler handler);
    // Removes the handler with that id wherever it is; an unknown id (0 included) does nothing.
    void Remove(Id id);
    bool empty() const { return handlers_.empty(); }

    // Runs the newest handler. False when there is none (the key goes on to popups and screens).
    bool HandleBackKey();

  private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Id next_ = 0;
};

// Pushes on the current scene's stack and removes again: the usual pairing for a part that
// opens and closes many times. Remove() when not pushed does nothing.
class BackKeyHold {
  public:
    BackKeyHold() = default;
    BackKeyHold(const BackKeyHold&) = delete;
    BackKeyHold& operator=(const BackKeyHold&) = delete;
    ~BackKeyHold() { Remove(); }

    // Replaces a handler pushed earlier by this hold.
    void Push(BackKeyStack::Handler handler);
    void Remove();
    bool held() const { return id_ != 0; }

  private:
    BackKeyStack::Id id_ = 0;
};

}  // namespace brenvik
