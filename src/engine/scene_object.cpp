// Scene objects: transform hierarchy with cached world matrices, activation and components.
#include <algorithm>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bs {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), life_(std::make_shared<const char>(0)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Hidden content built late is made before it can be seen (Scene::buildWhenShown).
    if (active && scene_->hasDeferred()) scene_->buildDeferredUnder(*this);
    const bool was = activeInHierarchy();
    active_ = active;
    notifyActiveChange(was);
}

void SceneObject::notifyActiveChange(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || !alive()) return;
    ++scene_->activityChanges_;
    // The objects whose effective activity changed, in walk order, get their callbacks.
    const auto apply = [this, now](SceneObject* const* changed, size_t count) {
        if (now) {
            // Objects that were inactive since they were made get their creation step on first activation.
            for (size_t n = 0; n < count; ++n) {
                SceneObject* o = changed[n];
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (!c->created_ && scene_->buildDepth_ == 0) {
                        c->created_ = true;
                        c->onCreate();
                    }
                }
            }
            for (size_t n = 0; n < count; ++n) {
                SceneObject* o = changed[n];
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (c->created_ && c->enabled_ && o->alive()) c->onEnable();
                }
            }
        } else {
            for (size_t n = 0; n < count; ++n) {
                SceneObject* o = changed[n];
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (c->created_ && c->enabled_) c->onDisable();
                }
            }
        }
    };
    if (children_.empty()) {
        // A lone object (one just made and placed under a hidden screen): no walk to set up.
        SceneObject* self = this;
        apply(&self, 1);
        return;
    }
    // Walk the subtree whose effective activity changed; children that are inactive themselves stay so.
    std::vector<SceneObject*> stack{this};
    std::vector<SceneObject*> changed;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->active_) continue;
        changed.push_back(o);
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    apply(changed.data(), changed.size());
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ++scene_->structureChanges_;
    scene_->engine().noteNewComponent(*raw);
    // Added outside any builder to an active object: it is made now.
    if (scene_->buildDepth_ == 0 && activeInHierarchy()) {
        raw->created_ = true;
        raw->onCreate();
        if (raw->enabled_ && alive()) raw->onEnable();
    }
}

void SceneObject::markDirty() {
    // Children whose cache is already stale have stale descendants too: stop there.
    dirty_ = true;
    for (SceneObject* c : children_)
        if (!c->dirty_) c->markDirty();
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    dirty_ = false;  // force the walk: children may still hold a fresh cache
    markDirty();
}

void SceneObject::setLocalRotation(const Quat& q) {
    localRotation_ = q;
    dirty_ = false;  // force the walk: children may still hold a fresh cache
    markDirty();
}

void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    dirty_ = false;  // force the walk: children may still hold a fresh cache
    markDirty();
}

const Mat4& SceneObject::worldMatrix() const {
    if (dirty_) {
        const Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->worldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 SceneObject::position() const {
    const Mat4& m = worldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

void SceneObject::setPosition(const Vec3& world) {
    setLocalPosition(parent_ ? parent_->worldMatrix().inverse().transformPoint(world) : world);
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

namespace {
Vec3 lossyScale(const SceneObject* o) {
    Vec3 s{1, 1, 1};
    for (; o; o = o->parent()) s = mul(s, o->localScale());
    return s;
}
}  // namespace

void SceneObject::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (const SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (scene_->hasDeferred()) scene_->buildDeferredUnder(*this);
    const bool wasActive = activeInHierarchy();
    // The world placement is read only when it is to be kept: a new object placed under its
    // parent (most of a scene's build) pays for no matrices.
    Vec3 worldPos, worldScale;
    Quat worldRot;
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale(this);
    }
    detachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        if (parent) {
            const Vec3 ps = lossyScale(parent);
            localPosition_ = parent->worldMatrix().inverse().transformPoint(worldPos);
            localRotation_ = parent->rotation().inverse() * worldRot;
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force the walk: children may still hold a fresh cache
    markDirty();
    notifyActiveChange(wasActive);
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    if (scene_->hasDeferred()) scene_->buildDeferredUnder(*this);
    for (SceneObject* c : children_)
        if (c->name_ == name && c->alive()) return c;
    return nullptr;
}

}  // namespace bs
