// The level-end celebration: a burst of confetti in the finished board's colours that rises from
// the board and drifts down. It plays each time its object is switched on, unless effects are
// reduced (presentation/reduce_effects.h).
#pragma once

#include <vector>

#include "platform/random.h"
#include "platform/render_components.h"

namespace bs::content {

class ConfettiBurst : public ParticleSource {
public:
    int count = 140;
    float lifetime = 2.4f;
    float speed = 9.0f;

    void onEnable() override;
    void onUpdate() override;
    void collectParticles(std::vector<ParticleDraw>& out) const override;
    const char* kindName() const override { return "ConfettiBurst"; }
    size_t alive() const { return pieces_.size(); }
    // The colours the pieces are drawn from: the board's ball colours and white.
    std::vector<Color> palette() const;

private:
    struct Piece {
        Vec3 position, velocity;
        Color color;
        float age, size;
    };
    std::vector<Piece> pieces_;
    // Its own generator: the look of the confetti must not change the game's random draws.
    Random random_{0xc0ffee};
};

}  // namespace bs::content
