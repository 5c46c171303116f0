/*
 * Ties one theme button to the store: onCreate reads the unlock key for its type and id to show or
 * hide the picture, and ChangeTheme saves the id as the theme in use, then restyles the balls or
 * buckets already in the scene.
 */
#include "progress/ui_button_selection.h"

#include "board/ball.h"
#include "board/bucket.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progress/preference_keys.h"

namespace bs {

UIButtonSelection::UIButtonSelection() { defineOperation("ChangeTheme", [this] { ChangeTheme(); }); }

void UIButtonSelection::onCreate() {
    const std::string key = objectType == Ball ? prefkeys::ballUnlockKey(objectNumber) : prefkeys::bucketUnlockKey(objectNumber);
    // Read once, with an absent key counting as locked.
    const int32_t v = engine().prefs().read(key, 0);
    if (SceneObject* a = attention.get()) a->setActive(false);
    if (Image* image = activeImage.get()) image->object().setActive(v == 1);
}

void UIButtonSelection::ChangeTheme() {
    Scene& scene = object().scene();
    if (objectType == Bucket) {
        engine().prefs().write(prefkeys::kBucketTheme, objectNumber);
        // The bs:: is needed because the enumerators Ball and Bucket hide the classes of the same
        // name here.
        for (bs::Bucket* b : scene.findComponents<bs::Bucket>()) b->ChangeBucketTheme(objectNumber);
        return;
    }
    engine().prefs().write(prefkeys::kBallTheme, objectNumber);
    const std::vector<bs::Ball*> balls = scene.findComponents<bs::Ball>();
    log().info("change Theme : " + std::to_string(balls.size()));
    for (bs::Ball* b : balls) b->ChangeBallTheme(objectNumber);
}

}  // namespace bs
