// The frame loop and the services behind the engine interface (see the frame order in engine.h).
#include "platform/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/log.h"

namespace bs {

namespace {
// Per thread: a tool may run one engine on each worker thread (the level generator does).
thread_local Engine* g_current = nullptr;
// Game time is stepped in frames of 1/60 s and sums of those are inexact: due times within this
// margin count as reached, so "after 0.65 s" fires on the 39th frame and not the 40th.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

double gameTimeForRoutines() { return g_current ? g_current->preciseTime() : 0; }

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    routines_.clear();
    scene_.reset();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::setSceneBuilder(int index, SceneBuilder builder) {
    if (index < 0) return;
    if (builders_.size() <= size_t(index)) builders_.resize(size_t(index) + 1);
    builders_[size_t(index)] = std::move(builder);
}

void Engine::launch() {
    pendingLoad_ = 0;
    performSceneLoad();
}

void Engine::loadScene(int index) { pendingLoad_ = index; }

void Engine::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Engine::noteNewComponent(Component& c) { pendingStart_.push_back(Ref<Component>(&c)); }

void Engine::step(float dt) {
    // 1. time
    delta_ = dt;
    time_ += dt;
    ++frame_;
    tweens_.setFrame(frame_);
    // 2. callbacks handed over by other threads
    std::deque<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued.swap(queue_);
    }
    for (auto& fn : queued) fn();
    // 3..7
    startNewComponents();
    deliverInput();
    runUpdates();
    runInvocations();
    runRoutines();
    tweens_.advance(dt);
    input_.endFrame();
    // 8. a scene load asked for during the frame
    if (pendingLoad_ >= 0) performSceneLoad();
    // 9.
    scene_->collectDead();
}

void Engine::startNewComponents() {
    // Starting may create objects whose components start in the same pass, before any update:
    // a level built in a start step is themed and placed before its first frame is drawn.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        std::vector<Ref<Component>> waiting;
        bool startedAny = false;
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_) continue;
            if (!c->created_ || !c->isActiveAndEnabled()) {
                waiting.push_back(ref);
                continue;
            }
            c->started_ = true;
            startedAny = true;
            c->onStart();
        }
        pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
        if (!startedAny) break;
    }
}

void Engine::runUpdates() {
    auto& objects = scene_->objects_;
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->started_ && c->enabled_) c->onUpdate();
            if (!o->alive()) break;
        }
    }
}

void Engine::scheduleInvoke(Component& c, const std::string& name, float delay, float interval) {
    invocations_.push_back({Ref<Component>(&c), name, time_ + double(delay), interval, invocationOrder_++});
}

void Engine::cancelInvoke(const Component& c, const std::string& name) {
    std::erase_if(invocations_, [&](const Invocation& inv) { return inv.target.get() == &c && inv.name == name; });
}

void Engine::cancelInvokes(const Component& c) {
    std::erase_if(invocations_, [&](const Invocation& inv) { return inv.target.get() == &c; });
}

bool Engine::isInvoking(const Component& c, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& inv) { return inv.target.get() == &c && inv.name == name; });
}

void Engine::runInvocations() {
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

void Engine::startRoutine(Component& c, Routine routine) {
    routine.resume();  // runs up to its first wait, as a call would
    if (!routine.done()) routines_.push_back({Ref<Component>(&c), std::move(routine)});
}

void Engine::runRoutines() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].owner) continue;
        if (routines_[i].routine.wakeAt() <= time_ + kTimeEpsilon) routines_[i].routine.resume();
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner || r.routine.done(); });
}

void Engine::performSceneLoad() {
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    scene_->unloadAllExceptSurvivors();
    std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner; });
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
    if (tweens_.discardOnSceneLoad()) tweens_.stopAll();
    tweens_.onSceneLoad();
    presses_.clear();
    scene_->collectDead();
    sceneIndex_ = index;
    ++sceneLoads_;
    if (size_t(index) < builders_.size() && builders_[size_t(index)]) {
        const size_t first = scene_->objects_.size();
        ++scene_->buildDepth_;
        builders_[size_t(index)](*scene_);
        --scene_->buildDepth_;
        scene_->runCreation(first);
    } else {
        log().error("no scene " + std::to_string(index) + " to load");
    }
}

}  // namespace bs
