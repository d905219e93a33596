#pragma once
// Resumable step sequences as C++20 coroutines.
//
//   Sequence Blink(Image& img) {
//       img.SetEnabled(false);
//       co_await WaitForSeconds{0.5};
//       img.SetEnabled(true);
//       co_await Fade(img);        // a nested sequence runs to its end before this one goes on
//   }
//
// A Sequence does nothing until a component starts it (Component::StartCoroutine), which runs
// it up to its first wait and then lets the scene resume it once per frame when its wait is
// over. Destroying a Sequence destroys the whole chain of nested frames.
#include "platform/coroutine.h"
#include <functional>
#include <utility>

namespace brenvik {

class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // What the innermost running frame is waiting for.
    struct Wait {
        enum class Kind { None, NextFrame, Seconds, Until } kind = Kind::None;
        double until = 0;               // Seconds: resume when the clock reaches this time
        long long frame = 0;            // NextFrame: resume on a frame after this one
        std::function<bool()> predicate;  // Until: resume when it returns true
    };

    struct promise_type {
        Wait wait;
        Handle child;   // nested sequence being awaited
        Handle parent;  // sequence awaiting this one
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Runs the innermost frame if its wait is over (time: the clock's current seconds, frame:
    // the current frame number), unwinding into parents that it finishes. Returns done().
    bool Step(double time, long long frame);
    // What the innermost running frame waits for (kind None when done).
    const Wait& CurrentWait() const;

    // Awaiting a nested sequence: start it right away; the parent goes on when it finishes.
    // A bool await_suspend (rather than symmetric transfer) keeps deep chains off the stack
    // on compilers that do not guarantee tail calls.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }
    Awaiter operator co_await() & { return Awaiter{handle_}; }

    // Clock read by the waits at the moment they suspend; set by the scene that drives steps.
    static double& CurrentTime();
    static long long& CurrentFrame();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resume after this many seconds of game time (at the first frame that reaches it).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume at the first frame on which predicate() is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace brenvik
