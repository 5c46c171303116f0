// The authored level records: four containers of 150 levels, each level a floor placement and its
// buckets with their balls from the bottom slot up.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

struct LevelBucketBall {
    std::string name;
    Ref<SceneObject> bucket;  // authoring reference; the game does not read it
    int32_t bucket_id = 0;
    int32_t color = 0;
    Vec3 pos;  // world position of the slot it occupies
    Vec3 sca{1, 1, 1};
};

struct LevelBucket {
    std::string name;
    bool isBlank = false;
    int32_t bucket_id = 0;
    Vec3 position;  // world position
    Vec3 scale{1, 1, 1};
    std::vector<LevelBucketBall> balls;  // bottom ball first, at most 4
};

struct LevelItem {
    Vec3 bottom_position;  // x of exactly 0: the floor keeps its default transform
    Vec3 bottom_rotation;  // Euler degrees
    Vec3 bottom_scale{1, 1, 1};
    std::vector<LevelBucket> buckets;
};

// Records are parsed once per run and shared by every scene that shows them.
using LevelItemList = std::shared_ptr<const std::vector<LevelItem>>;

// One container's records as read: every record in level order, and which of them were refused
// when the file was read (a refused record holds nothing and its level shows the damage notice).
struct ContainerRecords {
    LevelItemList items = std::make_shared<const std::vector<LevelItem>>();
    std::vector<bool> refused;  // by record; shorter than `items` where the rest were accepted
};

// One container of the scene. Its records are read-only and shared, so a scene reload costs no copy.
// A container can be given a source instead of its list: the file is then read the first time a
// record is asked for, so starting a level reads only the one container it needs.
class LevelItems : public Component {
public:
    Ref<SceneObject> sourceContaier;  // authoring reference; the game does not read it
    mutable LevelItemList levelItems = std::make_shared<const std::vector<LevelItem>>();
    mutable std::function<ContainerRecords()> source;

    size_t size() const {
        resolve();
        return levelItems ? levelItems->size() : 0;
    }
    // Null when the container has no record at `index` (a refused file holds none) or the record was
    // refused when it was read.
    const LevelItem* record(int32_t index) const {
        if (index < 0 || size_t(index) >= size() || isRefused(index)) return nullptr;
        return &(*levelItems)[size_t(index)];
    }
    // The record at `index` was refused when its file was read, and that was reported then.
    bool isRefused(int32_t index) const {
        resolve();
        return index >= 0 && size_t(index) < refused_.size() && refused_[size_t(index)];
    }
    const char* kindName() const override { return "LevelItems"; }

private:
    void resolve() const {
        if (!source) return;
        const auto load = std::move(source);
        source = nullptr;
        ContainerRecords records = load();
        levelItems = std::move(records.items);
        refused_ = std::move(records.refused);
    }
    mutable std::vector<bool> refused_;
};

}  // namespace bs
