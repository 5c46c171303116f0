// The live scene: every object of the current scene, templates created by name, lookups.
#pragma once

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace bs {

class Engine;

class Scene {
public:
    using TemplateBuilder = std::function<SceneObject&(Scene&)>;

    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();

    Engine& engine() const { return engine_; }

    // A new empty object at the root. Its components' creation runs when the builder that made it
    // finishes (instantiate, or the scene load), so references can be wired first.
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);

    // Templates: builders registered by the content, looked up by name.
    void registerTemplate(const std::string& name, TemplateBuilder builder) { templates_[name] = std::move(builder); }
    bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
    // Builds the template and runs the creation step of its components; null for an unknown name.
    SceneObject* instantiate(const std::string& templateName);

    // Immediate: the object and its children are gone before this returns (references read null,
    // lookups miss them); their memory is reclaimed at the end of the frame.
    void destroy(SceneObject* object);

    // Lookups over alive objects that are active in the hierarchy, in creation order.
    SceneObject* find(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findComponent() const {
        for (const auto& o : objects_)
            if (o->alive() && o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o->alive() && o->activeInHierarchy())
                for (const auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Any object by name, active or not (scene wiring and tools). Deferred content that could
    // hold the name is built first (see buildWhenShown): the answer is the one a scene built in
    // full gives, so the lookup stays const.
    SceneObject* findIncludingInactive(const std::string& name) const;

    // Hidden content that nothing reads while it stays hidden: `build` makes the children of
    // `root` (an inactive object whose children it alone makes) the first time root, or an object
    // above it, is shown or moved, a lookup by name could reach them, or buildDeferredUnder or
    // buildAllDeferred asks. They take the place in the scene's object list and start order that
    // building them now would have given them, so the scene is the same as if they had been.
    using ContentBuilder = std::function<void(SceneObject& root)>;
    void buildWhenShown(SceneObject& root, ContentBuilder build);
    // The deferred content of `object` and of everything under it, built now.
    void buildDeferredUnder(const SceneObject& object) const;
    // Every deferred content of the scene, built now (tools that read the whole scene).
    void buildAllDeferred() const;
    bool hasDeferred() const { return !deferred_.empty(); }

    // Every object in creation order (alive or waiting to be reclaimed).
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> roots() const;

private:
    friend struct SceneAccess;  // the engine-side door (engine/scene_access.h)
    friend class SceneObject;
    void runCreation(size_t firstIndex);  // creation step of components of objects from firstIndex on
    void runCreation(size_t firstIndex, size_t endIndex);
    void destroyTree(SceneObject* object);
    void collectDead();
    void unloadAllExceptSurvivors();
    struct Deferred {
        Ref<SceneObject> root;
        Ref<SceneObject> after;  // its content goes right after this object (or its root, gone)
        ContentBuilder build;
        uint64_t startMark = 0;
    };
    void buildDeferred(size_t index) const;
    size_t indexOf(const SceneObject* object) const;
    static const SceneObject* placeOf(const Deferred& d);
    mutable std::vector<Deferred> deferred_;
    // Where createObject puts new objects while deferred content is built: after its root.
    static constexpr size_t kAppend = ~size_t(0);
    mutable size_t insertAt_ = kAppend;

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::map<std::string, TemplateBuilder> templates_;
    int buildDepth_ = 0;  // > 0 while a builder runs: creation steps wait for it to finish
    // Counts the changes that can make a waiting component startable: an object becoming active or
    // inactive in the hierarchy, a component enabled or disabled, a creation step run. The engine
    // looks at its waiting components again only when it moved.
    uint64_t activityChanges_ = 0;
    bool hasDead_ = false;
    // Counts the changes to which objects and components exist (made, attached, destroyed,
    // reclaimed): the engine's list of per-frame steps is made again only when it moved.
    uint64_t structureChanges_ = 0;
};

}  // namespace bs
