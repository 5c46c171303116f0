// Scene objects: name, tag, active flag, transform hierarchy and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

// Each object is a node in a tree that holds its own components, while the Scene's object list
// owns the objects themselves. Only the local position, rotation and scale are set directly as the
// transform; the world matrix is a cache that const readers can refresh, because it and its dirty
// flag are mutable. One life token decides whether the object counts as alive, and references to
// it or to its components are built on that token.
class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // A destroyed object can stay in Scene::objects() until the end of the frame, so code that
    // walks that list has to check this first.
    bool alive() const { return life_ != nullptr; }
    const LifeToken& life() const { return life_; }
    Scene& scene() const { return *scene_; }

    // Survives a scene reload (with its children).
    void setSurvivesSceneLoad(bool on) { survivesLoad_ = on; }
    bool survivesSceneLoad() const { return survivesLoad_; }

    // Transform. Euler angles in degrees, applied about z, then x, then y.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    // Only the quaternion is kept, so localEulerAngles() works its angles out again and may return
    // other numbers for the same rotation.
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;  // world
    void setPosition(const Vec3& world);
    Quat rotation() const;  // world
    const Mat4& worldMatrix() const;

    SceneObject* parent() const { return parent_; }
    // Re-parent; with keepWorld the object stays where it is on screen.
    void setParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    // The index is unsigned, so a -1 passed here wraps to a huge value and gives null as well.
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    SceneObject* findChild(const std::string& name) const;

    // Components. Creation callbacks run when the engine says (see Scene::instantiate).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move empties `owned`; it stays valid because moving the pointer leaves
        // the component where it is on the heap.
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        // The cast also accepts classes derived from T, so asking for a base type gives the first
        // match in components_.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        // Depth first: a match on a grandchild under the first child wins over one on the second
        // child. Inactive objects are searched too.
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

private:
    friend class Scene;
    friend struct SceneAccess;  // the engine-side door (engine/scene_access.h)
    void attach(std::unique_ptr<Component> c);
    void markDirty();
    void detachFromParent();
    void notifyActiveChange(bool wasActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool survivesLoad_ = false;
    LifeToken life_;
    SceneObject* parent_ = nullptr;
    // Not owning: the Scene holds the unique_ptr of every object.
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable bool dirty_ = true;
};

template <class T>
Ref<T>::Ref(T* target) {
    // A null target leaves the reference empty.
    if (!target) return;
    // A component is tracked through its object's token, so the reference lasts as long as that
    // object lives. The test is made at compile time because each branch calls members that only
    // its kind of T has.
    if constexpr (std::is_base_of_v<Component, T>) {
        life_ = target->object().life();
    } else {
        life_ = target->life();
    }
    ptr_ = target;
}

}  // namespace bs
