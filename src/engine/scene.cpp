// The live scene: object ownership, template instantiation, immediate destroy, lookups.
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

Scene::~Scene() {
    // The engine is going away with the scene: no destroy callbacks run. Handles go null first,
    // so a component destructor that reads another object's handle finds nothing half torn down.
    for (auto& o : objects_) o->life_.reset();
}

SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
    SceneObject* made = nullptr;
    if (insertAt_ == kAppend) {
        objects_.push_back(std::make_unique<SceneObject>(*this, name));
        made = objects_.back().get();
    } else {
        made = objects_.insert(objects_.begin() + std::ptrdiff_t(insertAt_++), std::make_unique<SceneObject>(*this, name))->get();
    }
    ++structureChanges_;
    SceneObject& o = *made;
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject* Scene::instantiate(const std::string& templateName) {
    const auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    const size_t first = objects_.size();
    ++buildDepth_;
    SceneObject& made = it->second(*this);
    --buildDepth_;
    if (buildDepth_ == 0) runCreation(first);
    return &made;
}

void Scene::runCreation(size_t firstIndex) { runCreation(firstIndex, kAppend); }

void Scene::runCreation(size_t firstIndex, size_t endIndex) {
    ++activityChanges_;
    // Index loops: creation steps may create further objects (appended: a range that runs to the
    // end takes them in).
    const auto end = [&] { return endIndex == kAppend ? objects_.size() : endIndex; };
    for (size_t i = firstIndex; i < end(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.alive() || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->created_) continue;
            c->created_ = true;
            c->onCreate();
        }
    }
    for (size_t i = firstIndex; i < end(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.alive() || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->created_ && c->enabled_ && o.alive()) c->onEnable();
        }
    }
}

void Scene::destroy(SceneObject* object) {
    if (!object || !object->alive()) return;
    ++structureChanges_;
    object->detachFromParent();
    destroyTree(object);
}

void Scene::destroyTree(SceneObject* object) {
    // Children first loses nothing and keeps parents valid while children's callbacks run.
    const auto children = object->children_;
    for (SceneObject* c : children) destroyTree(c);
    for (size_t k = 0; k < object->components_.size(); ++k) {
        Component* c = object->components_[k].get();
        if (c->created_) c->onDestroy();
    }
    for (SceneObject* c : object->children_) c->parent_ = nullptr;
    object->children_.clear();
    object->life_.reset();
    hasDead_ = true;
}

void Scene::collectDead() {
    if (!hasDead_) return;
    hasDead_ = false;
    ++structureChanges_;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
                   objects_.end());
}

void Scene::unloadAllExceptSurvivors() {
    for (SceneObject* root : roots())
        if (!root->survivesSceneLoad()) destroy(root);
    std::erase_if(deferred_, [](const Deferred& d) { return !d.root; });
}

void Scene::buildWhenShown(SceneObject& root, ContentBuilder build) {
    // Shown already, or inside a build that is itself deferred: built here and now.
    if (root.activeInHierarchy() || insertAt_ != kAppend) {
        build(root);
        return;
    }
    // Its place: after the object made last, where building it now would put it.
    deferred_.push_back({Ref<SceneObject>(&root), Ref<SceneObject>(objects_.back().get()), std::move(build),
                         engine_.startOrderMark()});
}

void Scene::buildDeferredUnder(const SceneObject& object) const {
    if (insertAt_ != kAppend) return;  // one deferred build at a time; its builder looks nothing up
    for (size_t i = 0; i < deferred_.size();) {
        const SceneObject* root = deferred_[i].root.get();
        bool under = false;
        for (const SceneObject* o = root; o && !under; o = o->parent_) under = o == &object;
        if (under || !root) {
            buildDeferred(i);  // a dead root's entry just goes
        } else {
            ++i;
        }
    }
}

void Scene::buildAllDeferred() const {
    if (insertAt_ != kAppend) return;
    while (!deferred_.empty()) buildDeferred(0);
}

const SceneObject* Scene::placeOf(const Deferred& d) {
    const SceneObject* after = d.after.get();
    return after ? after : d.root.get();
}

size_t Scene::indexOf(const SceneObject* object) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == object) return i;
    return objects_.size();
}

void Scene::buildDeferred(size_t index) const {
    Deferred d = std::move(deferred_[index]);
    deferred_.erase(deferred_.begin() + std::ptrdiff_t(index));
    SceneObject* root = d.root.get();
    if (!root) return;
    // Building deferred content changes what the scene holds, not what it is: the lookups that
    // ask for it are const.
    Scene& self = const_cast<Scene&>(*this);
    const size_t first = indexOf(placeOf(d)) + 1;
    insertAt_ = first;
    engine_.noteAsOf(d.startMark);
    ++self.buildDepth_;
    d.build(*root);
    --self.buildDepth_;
    engine_.noteAsOf(0);
    const size_t end = insertAt_;
    insertAt_ = kAppend;
    // Made under a hidden root, they wait for it to be shown, as the rest of the scene's hidden
    // objects do; a root shown already gets the creation step a scene build runs.
    if (self.buildDepth_ == 0 && root->activeInHierarchy()) self.runCreation(first, end);
}

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->alive() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::findIncludingInactive(const std::string& name) const {
    const auto search = [&]() -> std::pair<SceneObject*, size_t> {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->alive() && objects_[i]->name_ == name) return {objects_[i].get(), i};
        return {nullptr, objects_.size()};
    };
    const auto [found, at] = search();
    if (deferred_.empty() || insertAt_ != kAppend) return found;
    // Deferred content would sit right after its place: an object found up to the first such
    // place is the first of its name either way.
    size_t firstContent = objects_.size();
    for (const Deferred& d : deferred_) firstContent = std::min(firstContent, indexOf(placeOf(d)) + 1);
    if (found && at < firstContent) return found;
    buildAllDeferred();
    return search().first;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->alive() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && !o->parent_) out.push_back(o.get());
    return out;
}

}  // namespace bs
