#include "platform/scene.h"

#include <algorithm>
#include <limits>

#include "platform/rect_transform.h"

namespace brenvik {
namespace {
Scene*& CurrentScene() {
    static Scene* current = nullptr;
    return current;
}
}  // namespace

Scene::Scene(std::string name, Clock* clock) : name_(std::move(name)) {
    if (!clock) {
        ownClock_ = std::make_unique<Clock>();
        clock = ownClock_.get();
    }
    clock_ = clock;
    CurrentScene() = this;
}

Scene::~Scene() {
    Scene* previous = CurrentScene();
    CurrentScene() = this;  // hooks run during Clear may use accessors of this scene
    Clear();
    CurrentScene() = previous == this ? nullptr : previous;
}

Scene* Scene::Current() { return CurrentScene(); }
void Scene::SetCurrent(Scene* scene) { CurrentScene() = scene; }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* obj = objects_.back().get();
    roots_.push_back(obj);
    obj->AddComponent<RectTransform>();
    if (parent) obj->SetParent(parent, false);
    return *obj;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->destroyed() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
void CollectTagged(GameObject* obj, std::string_view tag, std::vector<GameObject*>& out) {
    if (obj->destroyed()) return;
    if (obj->tag() == tag) out.push_back(obj);
    for (GameObject* c : obj->children()) CollectTagged(c, tag, out);
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    for (GameObject* o : all)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : roots_) CollectTagged(root, tag, out);
    return out;
}

Component* Scene::RegisteredInstance(std::type_index type) const {
    auto it = instances_.find(type);
    return it == instances_.end() ? nullptr : it->second;
}

void Scene::OnComponentAdded(Component* c) {
    c->serial_ = nextSerial_++;
    components_.push_back(c);
}

void Scene::SetLive(Component* c, bool live) {
    auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
    auto it = std::lower_bound(live_.begin(), live_.end(), c, bySerial);
    bool there = it != live_.end() && *it == c;
    if (live && !there)
        live_.insert(it, c);
    else if (!live && there)
        live_.erase(it);
}

void Scene::OnRootChanged(GameObject* obj, bool isRoot) {
    if (isRoot)
        roots_.push_back(obj);
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
}

void Scene::OnObjectDestroyed(GameObject* obj) {
    for (auto& c : obj->components_) {
        CancelTimers(c.get());
        StopSequences(c.get());
    }
    destroyedObjects_.push_back(obj);
    onObjectDestroyed.Invoke(obj);
}


void Scene::Update() {
    Scene* previous = CurrentScene();
    CurrentScene() = this;
    frameRequested_ = false;
    // Only live components are visited, so idle objects cost nothing per frame. Components
    // that become live during this frame get Start and Update from the next frame on; ones
    // that stop being live (or are destroyed) are skipped from then on, and are not freed
    // before the end of the frame.
    frameLive_.assign(live_.begin(), live_.end());
    std::vector<Component*> frame;
    frame.swap(frameLive_);  // a nested Update (a test's scene in a scene) gets its own copy
    // Still live: the same as isActiveAndEnabled() (OnEnable ran, OnDisable did not), without
    // climbing to the root for each of thousands of components three times a frame.
    auto live = [](const Component* c) { return c->enabledCalled_ && !c->destroyed_; };
    for (Component* c : frame) {
        if (!c->started_ && c->awoken_ && live(c)) {
            c->started_ = true;
            c->Start();
        }
    }
    for (Component* c : frame)
        if (c->started_ && live(c)) c->Update();
    RunTimers();
    RunSequences();
    for (Component* c : frame)
        if (c->started_ && live(c)) c->LateUpdate();
    frame.swap(frameLive_);
    FlushDestroyed();
    if (previous && previous != this) CurrentScene() = previous;
}

void Scene::SendApplicationPause(bool paused) {
    std::vector<Component*> comps = components_;
    for (Component* c : comps)
        if (!c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
    std::vector<Component*> comps = components_;
    for (Component* c : comps)
        if (!c->destroyed_ && c->awoken_) c->OnApplicationQuit();
}

void Scene::Clear() {
    if (clearing_) return;
    clearing_ = true;
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) GameObject::Destroy(root);
    FlushDestroyed();
    timers_.clear();
    sequences_.clear();
    instances_.clear();
    clearing_ = false;
}

Scene::Wake Scene::NextWake() const {
    Wake wake{frameRequested_, std::numeric_limits<double>::infinity()};
    for (const Timer& t : timers_)
        if (t.owner) wake.at = std::min(wake.at, t.due);
    using Kind = Sequence::Wait::Kind;
    for (const auto& r : sequences_) {
        if (!r->owner || r->seq.done()) continue;
        const Sequence::Wait& w = r->seq.CurrentWait();
        if (w.kind == Kind::Seconds)
            wake.at = std::min(wake.at, w.until);
        else
            wake.everyFrame = true;
    }
    return wake;
}

// ---- timers ----

TaskId Scene::AddTimer(Component* owner, std::function<void()> fn, double delay, double period) {
    if (owner->destroyed_ || owner->gameObject().destroyed()) return 0;
    TaskId id = nextTask_++;
    timers_.push_back({id, owner, clock_->time() + std::max(0.0, delay), period, std::move(fn)});
    return id;
}

void Scene::CancelTimer(TaskId id) {
    for (auto& t : timers_)
        if (t.id == id) t.owner = nullptr;
}

void Scene::CancelTimers(const Component* owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.owner = nullptr;
}

bool Scene::HasTimers(const Component* owner) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.owner == owner; });
}

size_t Scene::pendingTimers() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.owner; });
}

void Scene::RunTimers() {
    const double now = clock_->time() + 1e-9;
    // Fire due timers in order of due time; a timer may add or cancel others while we run.
    for (;;) {
        Timer* next = nullptr;
        for (auto& t : timers_)
            if (t.owner && t.due <= now && (!next || t.due < next->due || (t.due == next->due && t.id < next->id)))
                next = &t;
        if (!next) break;
        std::function<void()> fn = next->fn;  // the vector may grow while fn runs
        TaskId id = next->id;
        if (next->period > 0) {
            next->due += next->period;
            if (next->period < 1e-6) next->due = now + 1e-6;  // at most once per frame
        } else {
            next->owner = nullptr;
        }
        fn();
        (void)id;
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.owner; }),
                  timers_.end());
}

// ---- sequences ----

TaskId Scene::AddSequence(Component* owner, Sequence seq) {
    // Sequences stop when their object deactivates, so none starts on an inactive one.
    if (owner->destroyed_ || !owner->gameObject().activeInHierarchy()) return 0;
    TaskId id = nextTask_++;
    sequences_.push_back(std::make_unique<Running>(Running{id, owner, std::move(seq)}));
    Running* r = sequences_.back().get();
    Scene* previous = CurrentScene();
    CurrentScene() = this;
    // Runs the first segment now; a sequence stopped during its own run is freed later.
    r->seq.Step(clock_->time(), clock_->frameCount());
    CurrentScene() = previous;
    return id;
}

void Scene::StopSequence(TaskId id) {
    for (auto& r : sequences_)
        if (r->id == id) r->owner = nullptr;
}

void Scene::StopSequences(const Component* owner) {
    for (auto& r : sequences_)
        if (r->owner == owner) r->owner = nullptr;
}

size_t Scene::runningSequences() const {
    return std::count_if(sequences_.begin(), sequences_.end(),
                         [](const auto& r) { return r->owner && !r->seq.done(); });
}

void Scene::RunSequences() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        Running* r = sequences_[i].get();
        if (r->owner && !r->seq.done()) r->seq.Step(clock_->time(), clock_->frameCount());
    }
    // Free finished and stopped ones only now, never while one of them is on the stack.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const auto& r) { return !r->owner || r->seq.done(); }),
                     sequences_.end());
}

// ---- destruction ----

// Components destroyed on their own (their object lives on) are freed here, after every loop
// that might be iterating over them has finished.
void Scene::FreeDestroyedComponents() {
    if (destroyedComponents_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(destroyedComponents_);
    for (Component* c : batch) {
        CancelTimers(c);
        StopSequences(c);
    }
    auto isGone = [&](const Component* c) { return std::find(batch.begin(), batch.end(), c) != batch.end(); };
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [&](const auto& r) { return !r->owner; }),
                     sequences_.end());
    components_.erase(std::remove_if(components_.begin(), components_.end(), isGone), components_.end());
    for (auto it = instances_.begin(); it != instances_.end();)
        it = isGone(it->second) ? instances_.erase(it) : std::next(it);
    for (Component* c : batch) {
        auto& list = c->owner_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                   list.end());
    }
}

void Scene::FlushDestroyed() {
    // A component destroyed inside an object that is destroyed too goes with its object.
    destroyedComponents_.erase(std::remove_if(destroyedComponents_.begin(), destroyedComponents_.end(),
                                              [](const Component* c) { return c->owner_->destroyed_; }),
                               destroyedComponents_.end());
    FreeDestroyedComponents();
    while (!destroyedObjects_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyedObjects_);
        for (GameObject* obj : batch)
            for (auto& c : obj->components_)
                if (c->awoken_ && !c->destroyed_) {
                    c->destroyed_ = true;
                    c->OnDestroy();
                } else {
                    c->destroyed_ = true;
                }
        // OnDestroy hooks may have queued more objects; they are freed in the next round.
        for (GameObject* obj : batch)
            for (auto& c : obj->components_) {
                CancelTimers(c.get());
                StopSequences(c.get());
            }
        for (GameObject* obj : batch) {
            if (obj->parent_ && !obj->parent_->destroyed_) {
                auto& sib = obj->parent_->childList_;
                sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
            }
            if (!obj->parent_) roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
        }
        auto isGone = [&](const Component* c) {
            return std::find(batch.begin(), batch.end(), &c->gameObject()) != batch.end();
        };
        components_.erase(std::remove_if(components_.begin(), components_.end(), isGone), components_.end());
        destroyedComponents_.erase(
            std::remove_if(destroyedComponents_.begin(), destroyedComponents_.end(), isGone),
            destroyedComponents_.end());
        for (auto& [type, inst] : instances_)
            if (inst && isGone(inst)) inst = nullptr;
        for (auto it = instances_.begin(); it != instances_.end();)
            it = it->second ? std::next(it) : instances_.erase(it);
        // Free sequences owned by the batch before their objects go.
        sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                        [](const auto& r) { return !r->owner; }),
                         sequences_.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const auto& o) {
                                          return std::find(batch.begin(), batch.end(), o.get()) != batch.end();
                                      }),
                       objects_.end());
    }
}

}  // namespace brenvik
