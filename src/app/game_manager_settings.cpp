// The settings screen: the vibration switch and the marker that shows it is off. The preference
// makes the choice survive restarts; the haptic switch follows it at once.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "presentation/haptics.h"
#include "progress/preference_keys.h"

namespace bs {

void GameManager::defineSettingsOperations() {
    defineOperation("ToogleVibration", [this] { ToogleVibration(); });
    defineOperation("RefreshPauseScreen", [this] { RefreshPauseScreen(); });
}

void GameManager::ToogleVibration() {
    PreferenceStore& prefs = engine().prefs();
    SceneObject* marker = UiNoVibrationSprite.get();
    if (prefs.read(prefkeys::kVibration, 0) == 1) {
        if (marker) marker->setActive(true);
        prefs.write(prefkeys::kVibration, 0);
        Haptics::hapticsOn = false;
        return;
    }
    if (marker) marker->setActive(false);
    prefs.write(prefkeys::kVibration, 1);
    Haptics::hapticsOn = true;
    // Switching on is felt at once, so the player knows it worked.
    Haptics::Light(engine());
}

void GameManager::RefreshPauseScreen() {
    if (SceneObject* marker = UiNoVibrationSprite.get())
        marker->setActive(engine().prefs().read(prefkeys::kVibration, 0) == 0);
}

}  // namespace bs
