// The colour-blind symbols setting: with it on, every ball carries a simple symbol of its colour
// (twelve colours, twelve symbols) that reads without telling the colours apart. The switch lives
// on the settings screen; the choice is kept under its own preference and applied to the twelve
// ball colour materials, which the renderer reads: "_Symbol" is the colour's symbol, 1 to 12, or 0
// for none. Nothing of the game's rules looks at it.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

class ColourSymbols : public Component {
public:
    // The ball colour materials by colour id: entry k is colour k + 1 and gets symbol k + 1.
    std::vector<std::string> materials;
    // Shown exactly while the symbols are off (over the switch's "ON" badge).
    Ref<SceneObject> offMarker;

    ColourSymbols();
    void onStart() override { apply(); }

    // Switches the symbols on or off and keeps the choice.
    void ToggleSymbols();
    bool symbolsOn() const;

    const char* kindName() const override { return "ColourSymbols"; }

private:
    void apply();
};

}  // namespace bs
