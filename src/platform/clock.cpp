/*
 * Advances game time by one frame at a time and lets code without a scene read the current scene's
 * clock. The Time functions look the scene up on each call and give 0 when there is none.
 */
#include "platform/clock.h"

#include "platform/scene.h"

namespace brenvik {

void Clock::Advance(double dt) {
    deltaTime_ = dt;
    time_ += dt;
    ++frame_;
}

namespace Time {
namespace {
const Clock* CurrentClock() {
    Scene* s = Scene::Current();
    return s ? &s->clock() : nullptr;
}
}  // namespace
double time() { return CurrentClock() ? CurrentClock()->time() : 0; }
double deltaTime() { return CurrentClock() ? CurrentClock()->deltaTime() : 0; }
long long frameCount() { return CurrentClock() ? CurrentClock()->frameCount() : 0; }
int64_t NowMs() { return CurrentClock() ? CurrentClock()->NowMs() : 0; }
}  // namespace Time

}  // namespace brenvik
