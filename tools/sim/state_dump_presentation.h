// The dump's part for the tutorial, the settings screen, the backdrop and the screen effects.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vibrator.h"

namespace bs {
class Engine;
}

namespace bs::script {
class GameView;
}

namespace bs::sim {

// Adds "tutorial", "background", "fade", "menu_balls" and the settings screens under "active".
void dumpPresentation(nlohmann::ordered_json& j, Engine& engine, const script::GameView& view);

// Every pulse as operation, duration (ms) and amplitude (-1: the duration alone).
nlohmann::ordered_json hapticPulses(const std::vector<HapticPulse>& pulses);

}  // namespace bs::sim
