// The surprise screen behind the free-item reward: when it first shows in a scene it unlocks one
// random locked bucket theme and makes it the one in use, or pays 300 coins when none is left.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

class SupriseController : public Component {
public:
    static constexpr int32_t kFallbackCoins = 300;

    Ref<SceneObject> seq_1_container;  // a bucket theme was granted
    Ref<SceneObject> seq_2_container;  // 300 coins instead
    std::vector<Ref<SceneObject>> buckets;  // per bucket theme id, its picture (entry 0 unused)

    void onStart() override;
    const char* kindName() const override { return "SupriseController"; }
};

}  // namespace bs
