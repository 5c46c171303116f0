/*
 * Builds the ad widgets in code for two scenes, the game's own and a developer one. Both make a
 * stretched canvas root and hand it to the same overlay builder, which creates a bottom banner and
 * a full-screen ad under one holder object. The holder carries the AdOverlay component, whose
 * fields are pointed at the widgets as they are made. Banner and full-screen ad both start
 * inactive, while the holder stays active.
 */
#include "content/ad_screens.h"

#include "platform/scene.h"
#include "platform/widgets.h"
#include "services/ad_helper.h"
#include "services/ad_overlay.h"
#include "services/test_controller.h"

namespace bs::content {

namespace {

constexpr Color kAdBackdrop{0.07f, 0.07f, 0.09f, 1};
constexpr Color kBadgeColor{1.0f, 0.78f, 0.15f, 1};
constexpr Color kButtonColor{0.16f, 0.55f, 0.95f, 1};

SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<UiRect>();
    return o;
}

TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
                 const std::string& text, float fontSize, Color color = {1, 1, 1, 1}) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->place(anchor, center, size);
    TextLabel& t = o.addComponent<TextLabel>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// A rounded button with a caption that runs `operation` of a component on `target`.
SceneObject& button(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
                    const std::string& caption, SceneObject& target, const std::string& operation, TextLabel** captionOut = nullptr) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->place(anchor, center, size);
    Image& back = o.addComponent<Image>();
    back.color = kButtonColor;
    // Half the height gives semicircular ends: a button 150 high gets a radius of 75.
    back.cornerRadius = size.y / 2;
    // The operation is named by a string, so the compiler can't catch a mismatch with the target's
    // components when one is renamed.
    o.addComponent<Button>().addAction(target, operation);
    TextLabel& text = label(scene, name + "Text", o, {0.5f, 0.5f}, {0, 0}, size, caption, 52);
    if (captionOut) *captionOut = &text;
    return o;
}

// "Test Ad" in a yellow badge: every drawn ad carries it.
void testBadge(Scene& scene, SceneObject& parent, Vec2 anchor, Vec2 center) {
    SceneObject& badge = uiObject(scene, "TestAdBadge", parent);
    badge.getComponent<UiRect>()->place(anchor, center, {200, 64});
    Image& back = badge.addComponent<Image>();
    back.color = kBadgeColor;
    back.cornerRadius = 12;
    label(scene, "TestAdBadgeText", badge, {0.5f, 0.5f}, {0, 0}, {200, 64}, "Test Ad", 40, {0.1f, 0.1f, 0.1f, 1});
}

SceneObject& adOverlay(Scene& scene, SceneObject& root) {
    SceneObject& holder = uiObject(scene, "AdOverlay", root);
    holder.getComponent<UiRect>()->stretch();
    AdOverlay& overlay = holder.addComponent<AdOverlay>();

    // The smart banner: the full width, a phone banner's height, on the bottom edge.
    SceneObject& banner = uiObject(scene, "AdBanner", holder);
    UiRect& strip = *banner.getComponent<UiRect>();
    // Both anchors lie on the bottom edge and y grows downwards, so offsets from -150 to 0 make a
    // strip 150 high that ends at the edge and follows the canvas width.
    strip.anchorMin = {0, 1};
    strip.anchorMax = {1, 1};
    strip.offsetMin = {0, -150};
    strip.offsetMax = {0, 0};
    Image& stripBack = banner.addComponent<Image>();
    stripBack.color = {0.13f, 0.13f, 0.16f, 0.97f};
    // Keeps a press on the strip from reaching the controls beneath it.
    stripBack.blocksPresses = true;
    testBadge(scene, banner, {0, 0.5f}, {130, 0});
    label(scene, "AdBannerText", banner, {0.5f, 0.5f}, {90, 0}, {760, 100}, "Test banner: your ad here", 44);
    banner.setActive(false);
    overlay.bannerStrip = &banner;

    // Created after the banner under the same holder, so it is drawn over the strip when both are
    // active.
    SceneObject& full = uiObject(scene, "AdFullScreen", holder);
    full.getComponent<UiRect>()->stretch();
    Image& fullBack = full.addComponent<Image>();
    fullBack.color = kAdBackdrop;
    fullBack.blocksPresses = true;
    testBadge(scene, full, {0, 0}, {140, 110});
    // The three texts start empty and are reached later through the overlay's fields, so a label
    // added here needs its own field if it is to change.
    overlay.title = &label(scene, "AdTitle", full, {0.5f, 0.38f}, {0, 0}, {1000, 140}, "", 88);
    overlay.body = &label(scene, "AdBody", full, {0.5f, 0.47f}, {0, 0}, {1000, 100}, "", 50, {0.8f, 0.8f, 0.85f, 1});
    overlay.countdown = &label(scene, "AdCountdown", full, {0.5f, 0.58f}, {0, 0}, {1000, 100}, "", 56, kBadgeColor);
    TextLabel* closeText = nullptr;
    // The action targets the holder, not the button, because AdOverlay sits there. The caption
    // comes back through captionOut, which lets the overlay reword it separately from showing or
    // hiding the button.
    SceneObject& close = button(scene, "AdClose", full, {0.5f, 0.75f}, {0, 0}, {560, 150}, "Close", holder, "CloseAd", &closeText);
    overlay.closeButton = &close;
    overlay.closeLabel = closeText;
    full.setActive(false);
    overlay.fullScreen = &full;
    return banner;
}

}  // namespace

SceneObject& buildAdScreens(Scene& scene, GameManager& gm) {
    scene.createObject("AdHelper").addComponent<AdHelper>();
    SceneObject& root = scene.createObject("AdCanvas");
    root.addComponent<UiRect>().stretch();
    return adOverlay(scene, root);
}

// Has a TestController where the game scene has an AdHelper; the returned banner strip is not
// needed here.
void buildAdTestScene(Scene& scene) {
    scene.createObject("TestController").addComponent<TestController>();
    SceneObject& root = scene.createObject("AdCanvas");
    root.addComponent<UiRect>().stretch();
    adOverlay(scene, root);
}

}  // namespace bs::content
