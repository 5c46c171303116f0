// "Reduce effects", a setting for players sensitive to motion: with it on, the level-end confetti,
// the shakes, the water's swell and the pulsing offers stay still. Only the look changes: every
// timing, credit, flow and vibration of the game stays as it is. Off until the player turns it on.
#pragma once

namespace bs {

class Engine;

// The saved setting ("reduce_effects" = 1); absent or any other value is off.
bool reduceEffects(Engine& engine);
void setReduceEffects(Engine& engine, bool on);

}  // namespace bs
