/*
 * Builds the game scene's small decorations and sets up the components that animate them.
 * buildScreenEffects puts the row of menu balls on the canvas and the launch fade on a root object
 * of its own. shineRewardBox instead decorates an existing box, so it is called separately, after
 * that box is made.
 */
#include "content/screen_effects.h"

#include <array>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/color_screen_fade_in_camera.h"
#include "presentation/main_menu_ball_controller.h"
#include "presentation/ui_image_shine.h"

namespace bs::content {

namespace {

void menuBalls(Scene& scene, SceneObject& canvas) {
    SceneObject& row = scene.createObject("MenuBalls", &canvas);
    row.addComponent<UiRect>().place({0.5f, 0}, {0, 300}, {300, 60});  // just under the level caption
    MainMenuBallController& controller = row.addComponent<MainMenuBallController>();
    controller.start = {0.2f, 0.2f, 1};
    controller.end = {1, 1, 1};
    // Four of the ball colours, left to right in the order they pop.
    const std::array<Color, 4> colors = {Color{0.92f, 0.14f, 0.16f, 1}, Color{1.00f, 0.88f, 0.12f, 1},
                                         Color{0.18f, 0.74f, 0.20f, 1}, Color{0.08f, 0.34f, 0.95f, 1}};
    // Same order as colors: index 0 is the red ball, leftmost, and goes to ball_1.
    std::array<Ref<SceneObject>*, 4> fields = {&controller.ball_1, &controller.ball_2, &controller.ball_3,
                                               &controller.ball_4};
    for (size_t i = 0; i < 4; ++i) {
        SceneObject& ball = scene.createObject("MenuBall_" + std::to_string(i + 1), &row);
        // Each ball is centred in its quarter of the 300-wide row, at 37.5, 112.5, 187.5 and
        // 262.5; at 56 across, that leaves gaps of 19.
        ball.addComponent<UiRect>().place({0, 0.5f}, {37.5f + 75.0f * float(i), 0}, {56, 56});
        Image& image = ball.addComponent<Image>();
        image.sprite = "circle";
        image.color = colors[i];
        // Hidden small until its turn, as the scene gives it; the controller does not preset them.
        ball.setLocalScale(controller.start);
        *fields[i] = &ball;
    }
}

void launchFade(Scene& scene) {
    SceneObject& fade = scene.createObject("ScreenFade");
    ColorScreenFadeInCamera& c = fade.addComponent<ColorScreenFadeInCamera>();
    c.fadeColor = {0.03f, 0.07f, 0.14f, 1};
    c.blackScreenDuration = 0.1f;
    // The fade gets what the opaque part leaves, 0.45 - 0.1 = 0.35 seconds, so blackScreenDuration
    // must be set first.
    c.fadeTime = kLaunchFadeSeconds - c.blackScreenDuration;
}

}  // namespace

void shineRewardBox(SceneObject& box) {
    Image* image = box.getComponent<Image>();
    // A box without an Image is left as it is.
    if (!image) return;
    // The image and the shine component share this one material, so what the component changes on
    // it is what the image is drawn with. Each call makes a new one, which keeps the effect to
    // this box.
    auto material = std::make_shared<Material>();
    material->name = "reward_box_shine";
    material->shading = Shading::Unlit;
    material->setFloat("_ShineLocation", 0.6f);
    image->material = material;
    UIImageShine& shine = box.addComponent<UIImageShine>();
    shine.spriteMaterial = material;
    shine.speed = 1.5f;
}

void buildScreenEffects(Scene& scene, SceneObject& canvas) {
    menuBalls(scene, canvas);
    launchFade(scene);
}

}  // namespace bs::content
