/*
 * Drives chains of nested coroutines from one root handle. Awaiting a sequence links parent and
 * child promises, and Step follows the child links to the innermost frame, tests its wait and
 * resumes it. Finished frames hand control back to their parents within the same Step. The waits
 * read the static clock when they suspend, so Step sets it before resuming anything.
 */
#include "platform/sequence.h"

#include <cstdio>
#include <exception>

namespace brenvik {

double& Sequence::CurrentTime() {
    static double time = 0;
    return time;
}

long long& Sequence::CurrentFrame() {
    static long long frame = 0;
    return frame;
}

void Sequence::promise_type::unhandled_exception() {
    // Sequences run inside the frame loop; an escaping exception is a programming fault.
    std::fputs("[error] exception escaped a step sequence\n", stderr);
    std::terminate();
}

bool Sequence::Awaiter::await_suspend(Handle parent) {
    parent.promise().child = child;
    child.promise().parent = parent;
    child.resume();
    // A child that finishes without waiting is unlinked, and returning false lets the parent go on
    // at once, with no frame lost.
    if (child.done()) {
        parent.promise().child = {};
        return false;
    }
    return true;
}

namespace {
bool Ready(const Sequence::Wait& w, double time, long long frame) {
    using Kind = Sequence::Wait::Kind;
    switch (w.kind) {
        case Kind::None: return true;
        case Kind::NextFrame: return frame > w.frame;
        // The frame test makes even a zero-second wait last until a later frame; the tiny
        // tolerance absorbs rounding in the clock.
        case Kind::Seconds: return frame > w.frame && time + 1e-9 >= w.until;
        case Kind::Until: return w.predicate && w.predicate();
    }
    return true;
}
}  // namespace

bool Sequence::Step(double time, long long frame) {
    if (done()) return true;
    CurrentTime() = time;
    CurrentFrame() = frame;
    Handle leaf = handle_;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!Ready(leaf.promise().wait, time, frame)) return false;
    // Cleared before resuming, since the resumed code may store its next wait here.
    leaf.promise().wait = {};
    leaf.resume();
    while (leaf.done() && leaf != handle_) {
        Handle parent = leaf.promise().parent;
        // Unlink before resuming: the parent may destroy the finished child's frame as it goes on,
        // which would leave a dangling handle.
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
    }
    return done();
}

const Sequence::Wait& Sequence::CurrentWait() const {
    static const Wait none;
    if (done()) return none;
    Handle leaf = handle_;
    while (leaf.promise().child) leaf = leaf.promise().child;
    return leaf.promise().wait;
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = Sequence::Wait::Kind::Seconds;
    // Stored as an absolute time: 0.5 seconds awaited at 2.0 ends at 2.5.
    w.until = Sequence::CurrentTime() + seconds;
    w.frame = Sequence::CurrentFrame();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = Sequence::Wait::Kind::NextFrame;
    w.frame = Sequence::CurrentFrame();
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    auto& w = h.promise().wait;
    w.kind = Sequence::Wait::Kind::Until;
    w.predicate = std::move(predicate);
}

}  // namespace brenvik
