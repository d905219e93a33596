#pragma once
// Game time. Tests and the headless driver advance it by fixed frames; the window advances it
// by the real time between frames. Every delay, animation and timestamp reads this clock, so a
// run under test is deterministic.
#include <cstdint>

namespace brenvik {

class Clock {
public:
    explicit Clock(double fixedStep = 1.0 / 60.0) : fixedStep_(fixedStep) {}

    // Starts a new frame that lasts dt seconds.
    void Advance(double dt);
    void AdvanceFixed() { Advance(fixedStep_); }

    double time() const { return time_; }            // seconds since start, at this frame
    double deltaTime() const { return deltaTime_; }  // length of this frame
    long long frameCount() const { return frame_; }
    double fixedStep() const { return fixedStep_; }
    void SetFixedStep(double step) { fixedStep_ = step; }

    // Milliseconds since the Unix epoch: the wall clock at start plus game time.
    int64_t NowMs() const { return wallBaseMs_ + static_cast<int64_t>(time_ * 1000.0 + 0.5); }
    void SetWallClockBaseMs(int64_t ms) { wallBaseMs_ = ms; }
    int64_t wallClockBaseMs() const { return wallBaseMs_; }

private:
    double fixedStep_;
    double time_ = 0;
    double deltaTime_ = 0;
    long long frame_ = 0;
    int64_t wallBaseMs_ = 1798761600000;  // fixed default so tests never see the real date
};

// Read-only view of the current scene's clock, for code that has no scene at hand.
namespace Time {
double time();
double deltaTime();
long long frameCount();
int64_t NowMs();
}  // namespace Time

}  // namespace brenvik
