// The frame loop and the services behind the engine interface (see the frame order in engine_host.h).
#include "engine/engine_host.h"

#include <algorithm>
#include <iterator>

#include "engine/scene_access.h"
#include "platform/log.h"

namespace bs {

namespace {
// Game time is stepped in frames of 1/60 s and sums of those are inexact: due times within this
// margin count as reached, so "after 0.65 s" fires on the 39th frame and not the 40th.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

EngineHost::EngineHost() : scene_(std::make_unique<Scene>(*this)) {}

EngineHost::~EngineHost() {
    routines_.clear();
    scene_.reset();
    // Services may run threads that post to this engine: they stop while the queue still exists.
    services_.clear();
}

void EngineHost::setSceneBuilder(int index, SceneBuilder builder) {
    if (index < 0) return;
    if (builders_.size() <= size_t(index)) builders_.resize(size_t(index) + 1);
    builders_[size_t(index)] = std::move(builder);
}

void EngineHost::launch(int sceneIndex) {
    pendingLoad_ = sceneIndex;
    performSceneLoad();
}

void EngineHost::loadScene(int index) { pendingLoad_ = index; }

void EngineHost::noteNewComponent(Component& c) {
    if (lateMark_ == 0) {
        pendingStart_.push_back({Ref<Component>(&c), nextNote_++ * kLateNotes});
        return;
    }
    // Noted as of the mark: after everything noted before it, before everything noted since.
    const uint64_t order = (lateMark_ - 1) * kLateNotes + std::min(++lateNotes_, kLateNotes - 1);
    const bool beforePending = pendingStart_.empty() || pendingStart_.front().order > order;
    std::vector<ToStart>& list = beforePending ? waitingStart_ : pendingStart_;
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](uint64_t o, const ToStart& t) { return o < t.order; });
    list.insert(at, {Ref<Component>(&c), order});
}

void EngineHost::noteAsOf(uint64_t mark) {
    lateMark_ = mark;
    lateNotes_ = 0;
}

void EngineHost::step(float dt) {
    // 1. time
    if (gameTimePaused_) dt = 0;
    delta_ = dt;
    time_ += dt;
    ++frame_;
    tweens_.setFrame(frame_);
    runMainThreadQueue();   // 2.
    startNewComponents();   // 3.
    deliverInput();         // 4.
    runUpdates();           // 5.
    runInvocations();       // 6.
    runRoutines();
    tweens_.advance(dt);    // 7.
    input_.endFrame();
    if (pendingLoad_ >= 0) performSceneLoad();  // 8.
    SceneAccess::collectDead(*scene_);          // 9.
}

void EngineHost::runMainThreadQueue() {
    // Callbacks handed over by other threads; ones they post while these run wait for the next frame.
    // Most frames have none: the look costs a lock, not a queue made and freed.
    if (queue_->empty()) return;
    for (auto& fn : queue_->takeAll()) fn();
}

void EngineHost::startNewComponents() {
    // Starting may create objects whose components start in the same pass, before any update:
    // a level built in a start step is themed and placed before its first frame is drawn.
    // Components that cannot start yet (not made, inactive, disabled) wait apart, and are looked
    // at again only once something in the scene became active, enabled or made: a hidden screen of
    // many controls costs nothing per frame.
    for (int pass = 0; pass < 16; ++pass) {
        const uint64_t changes = SceneAccess::activityChanges(*scene_);
        if (changes != waitingCheckedAt_ && !waitingStart_.empty()) {
            pendingStart_.insert(pendingStart_.begin(), std::make_move_iterator(waitingStart_.begin()),
                                 std::make_move_iterator(waitingStart_.end()));
            waitingStart_.clear();
        }
        waitingCheckedAt_ = changes;
        if (pendingStart_.empty()) break;
        std::vector<ToStart> batch;
        batch.swap(pendingStart_);
        bool startedAny = false;
        for (auto& entry : batch) {
            Component* c = entry.ref.get();
            if (!c || SceneAccess::started(*c)) continue;
            if (!SceneAccess::created(*c) || !c->isActiveAndEnabled()) {
                waitingStart_.push_back(std::move(entry));
                continue;
            }
            SceneAccess::markStarted(*c);
            startedAny = true;
            c->onStart();
        }
        if (!startedAny && pendingStart_.empty()) break;
    }
}

void EngineHost::runUpdates() {
    updaters_.forEach(*scene_, [](Component& c) { c.onUpdate(); });
}

void EngineHost::scheduleInvoke(Component& c, const std::string& name, float delay, float interval) {
    invocations_.push_back({Ref<Component>(&c), name, time_ + double(delay), interval, invocationOrder_++});
}

void EngineHost::cancelInvoke(const Component& c, const std::string& name) {
    std::erase_if(invocations_, [&](const Invocation& inv) { return inv.target.get() == &c && inv.name == name; });
}

void EngineHost::cancelInvokes(const Component& c) {
    std::erase_if(invocations_, [&](const Invocation& inv) { return inv.target.get() == &c; });
}

bool EngineHost::isInvoking(const Component& c, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& inv) { return inv.target.get() == &c && inv.name == name; });
}

void EngineHost::runInvocations() {
    std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
    // Fire in due order; each fires at most once per frame, so a tiny interval cannot spin.
    std::vector<Invocation> due;
    for (auto it = invocations_.begin(); it != invocations_.end();) {
        if (it->due <= time_ + kTimeEpsilon) {
            due.push_back(*it);
            it = invocations_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Invocation& inv : due) {
        Component* c = inv.target.get();
        if (!c) continue;
        if (inv.interval >= 0) {
            Invocation again = inv;
            again.due = std::max(inv.due + double(inv.interval), time_ + kTimeEpsilon * 2);
            invocations_.push_back(again);
        }
        if (!c->callOperation(inv.name))
            log().error(c->object().name() + ": no operation named " + inv.name + " to invoke");
    }
}

void EngineHost::startRoutine(Component& c, Routine routine) {
    routine.bindClock(&time_);
    routine.resume();  // runs up to its first wait, as a call would
    if (!routine.done()) routines_.push_back({Ref<Component>(&c), std::move(routine)});
}

void EngineHost::runRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].owner) continue;
        if (routines_[i].routine.wakeAt() <= time_ + kTimeEpsilon) routines_[i].routine.resume();
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner || r.routine.done(); });
}

void EngineHost::performSceneLoad() {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    SceneAccess::unloadAllExceptSurvivors(*scene_);
    std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner; });
    std::erase_if(pendingStart_, [](const ToStart& t) { return !t.ref; });
    std::erase_if(waitingStart_, [](const ToStart& t) { return !t.ref; });
    if (tweens_.discardOnSceneLoad()) tweens_.stopAll();
    tweens_.onSceneLoad();
    presses_.clear();
    SceneAccess::collectDead(*scene_);
    sceneIndex_ = index;
    ++sceneLoads_;
    if (size_t(index) < builders_.size() && builders_[size_t(index)]) {
        SceneAccess::buildThenCreate(*scene_, builders_[size_t(index)]);
    } else {
        log().error("no scene " + std::to_string(index) + " to load");
    }
}

}  // namespace bs
