/*
 * Keeps the switch as one integer in the engine's preference store, read afresh on each call.
 */
#include "presentation/reduce_effects.h"

#include "platform/engine.h"
#include "progress/preference_keys.h"

namespace bs {

bool reduceEffects(Engine& engine) { return engine.prefs().read(prefkeys::kReduceEffects, 0) == 1; }

void setReduceEffects(Engine& engine, bool on) { engine.prefs().write(prefkeys::kReduceEffects, on ? 1 : 0); }

}  // namespace bs
