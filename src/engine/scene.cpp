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
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    ++structureChanges_;
    SceneObject& o = *objects_.back();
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

void Scene::runCreation(size_t firstIndex) {
    ++activityChanges_;
    // Index loops: creation steps may create further objects.
    for (size_t i = firstIndex; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.alive() || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->created_) continue;
            c->created_ = true;
            c->onCreate();
        }
    }
    for (size_t i = firstIndex; i < objects_.size(); ++i) {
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
}

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->alive() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::findIncludingInactive(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->alive() && o->name_ == name) return o.get();
    return nullptr;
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
