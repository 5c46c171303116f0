#include "content/confetti.h"

#include <algorithm>

#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "presentation/board_colours.h"
#include "presentation/reduce_effects.h"

namespace bs::content {

namespace {
constexpr Color kPalette[] = {{1.0f, 0.25f, 0.3f, 1}, {1.0f, 0.8f, 0.15f, 1}, {0.25f, 0.8f, 0.4f, 1},
                              {0.25f, 0.55f, 1.0f, 1}, {0.85f, 0.35f, 0.95f, 1}, {1, 1, 1, 1}};
constexpr Vec3 kGravity{0, -9.0f, 0};
}  // namespace

std::vector<Color> ConfettiBurst::palette() const {
    // The finished board's own colours, with white for sparkle; the fixed mix when there is none.
    const SceneObject* controller = object().scene().find("GameManager");
    const GameManager* gm = controller ? controller->getComponent<GameManager>() : nullptr;
    const LevelManager* board = gm ? boardInPlay(*gm) : nullptr;
    std::vector<Color> colours = board ? ballColoursOf(*board) : std::vector<Color>{};
    if (colours.empty()) return {std::begin(kPalette), std::end(kPalette)};
    colours.push_back({1, 1, 1, 1});
    return colours;
}

void ConfettiBurst::onEnable() {
    pieces_.clear();
    // With effects reduced the level still ends the same way, without the flying pieces.
    if (reduceEffects(object().scene().engine())) return;
    const std::vector<Color> colours = palette();
    const Vec3 origin = object().position();
    for (int i = 0; i < count; ++i) {
        const Vec3 spread = random_.insideUnitSphere();
        Piece p;
        p.position = origin + Vec3{spread.x * 2.5f, 0, spread.z * 1.0f};
        p.velocity = Vec3{spread.x * 0.45f, 0.75f + 0.35f * random_.value(), spread.z * 0.3f} * speed;
        p.color = colours[size_t(random_.range(0, int(colours.size())))];
        p.age = -0.15f * random_.value();  // a ragged start looks less mechanical
        p.size = 0.12f + 0.1f * random_.value();
        pieces_.push_back(p);
    }
}

void ConfettiBurst::onUpdate() {
    const float dt = object().scene().engine().deltaTime();
    for (Piece& p : pieces_) {
        p.age += dt;
        if (p.age < 0) continue;
        p.velocity += kGravity * dt;
        p.velocity = p.velocity * (1.0f - 1.6f * dt);  // air drag: confetti floats
        p.position += p.velocity * dt;
    }
    std::erase_if(pieces_, [this](const Piece& p) { return p.age > lifetime; });
}

void ConfettiBurst::collectParticles(std::vector<ParticleDraw>& out) const {
    for (const Piece& p : pieces_) {
        if (p.age < 0) continue;
        Color c = p.color;
        c.a = std::clamp((lifetime - p.age) / 0.5f, 0.0f, 1.0f);  // fade out over the last half second
        out.push_back({p.position, p.size, c});
    }
}

}  // namespace bs::content
