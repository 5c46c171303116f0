// Tweens: a 3D value moved from a start to an end over a duration with an easing, on an object,
// under a key. Starting a tween under a key stops every running tween with that key where it
// stands: no completion callback, no follow-ups. A chain's follow-ups carry the chain's key and
// start when the step before them ends (continuing a chain is not a new start).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

enum class Easing { Linear, QuadInOut, CubicIn, CubicOut };

float ease(Easing easing, float progress);

class Tween;
using TweenCallback = std::function<void(const Tween&)>;

struct TweenStep {
    Vec3 from, to;
    float duration = 0;
    Easing easing = Easing::Linear;
    TweenCallback onProgress;
    TweenCallback onComplete;
};

// The state a callback sees.
class Tween {
public:
    Vec3 value() const { return value_; }
    float progress() const { return progress_; }  // 0..1, before easing
    const std::string& key() const { return key_; }
    SceneObject* target() const { return target_.get(); }
    size_t stepIndex() const { return step_; }

private:
    friend class Tweens;
    friend class TweenBuilder;
    Ref<SceneObject> target_;
    std::string key_;
    size_t keyHash_ = 0;  // of key_: most keys met while stopping one are told apart by it
    std::vector<TweenStep> steps_;
    size_t step_ = 0;
    float elapsed_ = 0;
    float progress_ = 0;
    Vec3 value_;
    uint64_t startFrame_ = 0;  // a tween started during a frame makes its first progress on the next
    bool stopped_ = false;
    uint64_t id_ = 0;
};

// Build a chain: Tweens::on(obj, "MoveBall").to(a, b, 0.1f, Easing::CubicIn).progress(f).complete(g)
//                   .then(b, c, 0.05f, Easing::CubicOut).progress(f).start();
class TweenBuilder {
public:
    TweenBuilder& to(const Vec3& from, const Vec3& to, float duration, Easing easing = Easing::Linear);
    TweenBuilder& then(const Vec3& from, const Vec3& to, float duration, Easing easing = Easing::Linear) {
        return this->to(from, to, duration, easing);
    }
    TweenBuilder& progress(TweenCallback cb);
    TweenBuilder& complete(TweenCallback cb);
    uint64_t start();

private:
    friend class Tweens;
    TweenBuilder(class Tweens& owner, SceneObject& target, std::string key);
    class Tweens& owner_;
    std::unique_ptr<Tween> tween_;
};

class Tweens {
public:
    TweenBuilder on(SceneObject& target, const std::string& key) { return TweenBuilder(*this, target, key); }

    // Stop every running tween with this key where it stands.
    void stopKey(const std::string& key);
    void stopAll();
    size_t running() const;
    size_t runningWithKey(const std::string& key) const;

    // When on, a scene load discards every running tween.
    void setDiscardOnSceneLoad(bool on) { discardOnLoad_ = on; }
    bool discardOnSceneLoad() const { return discardOnLoad_; }

    // The engine's tween phase of a frame.
    void advance(float dt);
    void setFrame(uint64_t frame) { frame_ = frame; }
    void onSceneLoad();

private:
    friend class TweenBuilder;
    uint64_t add(std::unique_ptr<Tween> tween);
    void runStep(Tween& t, float dt);

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    bool discardOnLoad_ = false;
};

}  // namespace bs
