// The celebration of a finished level in the board's own colours: on the completion screen a row
// of the level's balls, one per colour, that hop in a wave when the screen opens; on the board a
// cap in its colour on every completed tube (CompletedTubeCaps).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {
class GameManager;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

class CompletionBalls : public Component {
public:
    Ref<GameManager> gm;
    std::vector<Ref<SceneObject>> balls;  // one slot per possible colour, each a round image
    float size = 72, spacing = 96;         // reference pixels
    float hop = 46, hopSeconds = 0.2f, waveStep = 0.07f;
    int hops = 3;

    void onEnable() override;

    // The balls the row shows (the board's colour count, at most the slots).
    int32_t shown() const { return shown_; }

    const char* kindName() const override { return "CompletionBalls"; }

private:
    void place(SceneObject& ball, float x, float y) const;
    int32_t shown_ = 0;
};

// The row of balls at the top of the completion screen `screen`, and the tubes' caps.
void buildCompletionCelebration(Scene& scene, SceneObject& screen, GameManager& gm);

}  // namespace bs::content
