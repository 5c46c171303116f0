// The tween facility. A tween started during a frame makes its first progress on the next frame
// (one started between frames, on the next frame too), so it ends `duration` after its start;
// when a step ends, the time left over carries into its follow-up, so a chain lasts the sum of its
// steps.
#include "platform/tween.h"

#include <algorithm>
#include <functional>

#include "platform/scene_object.h"

namespace bs {

namespace {
constexpr float kDoneEpsilon = 1e-6f;
}

float ease(Easing easing, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    switch (easing) {
        case Easing::Linear: return p;
        case Easing::QuadInOut: return p < 0.5f ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
        case Easing::CubicIn: return p * p * p;
        case Easing::CubicOut: {
            const float q = 1 - p;
            return 1 - q * q * q;
        }
    }
    return p;
}

TweenBuilder::TweenBuilder(Tweens& owner, SceneObject& target, std::string key)
    : owner_(owner), tween_(std::make_unique<Tween>()) {
    tween_->target_ = Ref<SceneObject>(&target);
    tween_->key_ = std::move(key);
}

TweenBuilder& TweenBuilder::to(const Vec3& from, const Vec3& to, float duration, Easing easing) {
    TweenStep s;
    s.from = from;
    s.to = to;
    s.duration = duration;
    s.easing = easing;
    tween_->steps_.push_back(std::move(s));
    return *this;
}

TweenBuilder& TweenBuilder::progress(TweenCallback cb) {
    if (!tween_->steps_.empty()) tween_->steps_.back().onProgress = std::move(cb);
    return *this;
}

TweenBuilder& TweenBuilder::complete(TweenCallback cb) {
    if (!tween_->steps_.empty()) tween_->steps_.back().onComplete = std::move(cb);
    return *this;
}

uint64_t TweenBuilder::start() {
    if (!tween_ || tween_->steps_.empty()) return 0;
    tween_->value_ = tween_->steps_.front().from;
    return owner_.add(std::move(tween_));
}

uint64_t Tweens::add(std::unique_ptr<Tween> tween) {
    tween->keyHash_ = std::hash<std::string>{}(tween->key_);
    if (!tween->key_.empty()) stopKey(tween->key_);
    tween->id_ = nextId_++;
    tween->startFrame_ = frame_;
    const uint64_t id = tween->id_;
    tweens_.push_back(std::move(tween));
    return id;
}

void Tweens::stopKey(const std::string& key) {
    const size_t hash = std::hash<std::string>{}(key);
    for (auto& t : tweens_)
        if (t->keyHash_ == hash && t->key_ == key) t->stopped_ = true;
}

void Tweens::stopAll() {
    for (auto& t : tweens_) t->stopped_ = true;
}

size_t Tweens::running() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->stopped_; }));
}

size_t Tweens::runningWithKey(const std::string& key) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [&](const auto& t) { return !t->stopped_ && t->key_ == key; }));
}

void Tweens::onSceneLoad() {
    std::erase_if(tweens_, [](const auto& t) { return t->stopped_ || !t->target_; });
}

void Tweens::advance(float dt) {
    // Index loop: callbacks may start tweens, which join the list and wait for the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.stopped_) continue;
        if (t.startFrame_ == frame_) continue;
        runStep(t, dt);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->stopped_; });
}

void Tweens::runStep(Tween& t, float dt) {
    double elapsed = double(t.elapsed_) + dt;
    while (!t.stopped_) {
        if (!t.target_) {
            t.stopped_ = true;  // its object is gone: nothing to move, nothing to report
            return;
        }
        const TweenStep& s = t.steps_[t.step_];
        const bool done = s.duration <= 0 || elapsed >= double(s.duration) - kDoneEpsilon;
        t.progress_ = done ? 1.0f : float(elapsed / s.duration);
        t.value_ = lerp(s.from, s.to, ease(s.easing, t.progress_));
        if (s.onProgress) s.onProgress(t);
        if (!done) {
            t.elapsed_ = float(elapsed);
            return;
        }
        if (t.stopped_) return;
        const double leftover = std::max(0.0, elapsed - double(s.duration));
        // Copy: the callback may start tweens and grow the list that holds this one.
        const TweenCallback complete = s.onComplete;
        if (complete) complete(t);
        if (t.stopped_) return;  // a new start under this key in the callback ends the chain here
        if (t.step_ + 1 >= t.steps_.size()) {
            t.stopped_ = true;  // finished
            return;
        }
        ++t.step_;
        elapsed = leftover;
    }
}

}  // namespace bs
