// Short vibrations for the main events of play, obeying the player's vibration switch.
#pragma once

#include "platform/vibrator.h"

namespace bs {

class Engine;

class Haptics {
public:
    // Each plays on the vibrator of `engine`, unless the switch is off.
    static void Light(Engine& engine);      // 10 ms, amplitude 20
    static void Special_1(Engine& engine);  // 4 ms, amplitude 5
    static void Special_2(Engine& engine);  // 8 ms, amplitude 10

    // The player's switch: one for the whole run, outliving every scene reload; not stored here.
    static bool hapticsOn;
};

}  // namespace bs
