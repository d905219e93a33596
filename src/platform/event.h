#pragma once
// A list of callbacks that other code subscribes to (button clicks, value changes, game events).
//
// Listeners run in the order they were added. Invoke is re-entrancy safe: a listener may add or
// remove listeners (itself included) or invoke the event again; listeners added during an Invoke
// are first called by the next one, listeners removed during it are not called any more.
// Copying an event copies its current listeners (the copy is independent afterwards).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brenvik {

// Identifies one listener of one event; 0 is never used.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) { CopyFrom(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            RemoveAllListeners();
            CopyFrom(o);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() { RemoveAllListeners(); }

    ListenerId AddListener(Listener fn) {
        auto slot = std::make_shared<Slot>(Slot{nextId_++, std::move(fn), true});
        slots_.push_back(slot);
        return slot->id;
    }
    // Unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]->id == id) {
                slots_[i]->alive = false;
                slots_.erase(slots_.begin() + static_cast<long>(i));
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    size_t listenerCount() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

    void Invoke(Args... args) const {
        if (slots_.empty()) return;
        std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (auto& s : snapshot)
            if (s->alive) s->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Slot {
        ListenerId id;
        Listener fn;
        bool alive;
    };
    void CopyFrom(const Event& o) {
        for (auto& s : o.slots_)
            slots_.push_back(std::make_shared<Slot>(Slot{nextId_++, s->fn, true}));
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId nextId_ = 1;
};

}  // namespace brenvik
