// A completed tube gets a cap in its colour: it pops onto the rim when the tube's four balls of one
// colour complete it (beside the tube's own bounce, which it rides on as the tube's child) and goes
// again when a ball is taken out. It watches the board through the buckets' completed flags.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class Bucket;
class GameManager;
class SceneObject;

class CompletedTubeCaps : public Component {
public:
    Ref<GameManager> gm;
    std::string mesh;            // the cap's shape: a ball's, flattened
    Vec3 capPlace{0, 4.37f, 0};  // on the rim, in the tube's space
    Vec3 capScale{1.22f, 0.28f, 1.22f};
    float popSeconds = 0.18f;

    void onUpdate() override;

    // The cap on `bucket`, or null when it has none (made the first time the tube completes).
    SceneObject* capOf(const Bucket& bucket) const;

    const char* kindName() const override { return "CompletedTubeCaps"; }

private:
    struct Cap {
        Ref<Bucket> bucket;
        Ref<SceneObject> cap;
        bool shown = false;
    };
    Cap& capFor(Bucket& bucket);
    void show(Cap& cap, Bucket& bucket);

    std::vector<Cap> caps_;
};

}  // namespace bs
