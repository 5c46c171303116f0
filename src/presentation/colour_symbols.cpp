/*
 * Keeps the symbols switch in the preferences and mirrors it into the ball materials and the off
 * marker. Start and toggle share one apply step that reads the stored value back, so the toggle
 * has to write before it applies.
 */
#include "presentation/colour_symbols.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"

namespace bs {

ColourSymbols::ColourSymbols() { defineOperation("ToggleSymbols", [this] { ToggleSymbols(); }); }

// Off until the player chooses: a missing preference reads as 0.
bool ColourSymbols::symbolsOn() const { return engine().prefs().read(prefkeys::kSymbolsOn, 0) == 1; }

void ColourSymbols::ToggleSymbols() {
    engine().prefs().write(prefkeys::kSymbolsOn, symbolsOn() ? 0 : 1);
    apply();
}

void ColourSymbols::apply() {
    const bool on = symbolsOn();
    // The materials outlive the scene: every scene start sets them again from the preference.
    const Resources& resources = engine().resources();
    for (size_t k = 0; k < materials.size(); ++k)
        if (const MaterialPtr m = resources.material(materials[k])) m->setFloat("_Symbol", on ? float(k + 1) : 0.0f);
    if (SceneObject* marker = offMarker.get()) marker->setActive(!on);
}

}  // namespace bs
