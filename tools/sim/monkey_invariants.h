// What must hold after every frame of the game, whatever the player did: every ball of the board in
// exactly one bucket's list or held, no bucket over four, no list entry naming a destroyed object,
// taps accepted again once the animations are over, stored values in their ranges, coins never
// below zero. Empty when all hold, else what broke.
#pragma once

#include <string>

namespace bs {
class EngineHost;
class PreferenceStore;
}  // namespace bs

namespace bs::sim {

class InvariantChecker {
public:
    std::string check(EngineHost& engine, const PreferenceStore& store);

private:
    int framesStuck_ = 0;  // frames in a row with taps refused and nothing moving
};

// Why a stored value is outside its range, or empty.
std::string storedValueProblem(const std::string& key, int32_t value);

}  // namespace bs::sim
