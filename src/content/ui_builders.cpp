/*
 * Assembles UI objects in layers: uiObject makes a bare one with a UiRect, placed positions it,
 * and the label, button and badge builders add images and text on top. The references returned are
 * to what now lives in the scene, so callers can go on adjusting it. A press reaches its callable
 * through a PressCall on the button's own object. SlidingPage stands apart: it rewrites its
 * rectangle from its transform each time follow runs.
 */
#include "content/ui_builders.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bs::content {

SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<UiRect>();
    return o;
}

SceneObject& placed(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->place(anchor, center, size);
    return o;
}

TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
                 const std::string& text, float fontSize) {
    TextLabel& t = placed(scene, name, parent, anchor, center, size).addComponent<TextLabel>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

SceneObject& panel(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& o = uiObject(scene, name, parent);
    o.getComponent<UiRect>()->stretch();
    Image& backdrop = o.addComponent<Image>();
    backdrop.color = kPanelColor;
    backdrop.blocksPresses = true;
    o.setActive(false);
    return o;
}

Button& button(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
               const std::string& caption, Color color, float fontSize) {
    SceneObject& o = placed(scene, name, parent, anchor, center, size);
    Image& face = o.addComponent<Image>();
    face.color = color;
    face.cornerRadius = size.y / 2;
    Button& b = o.addComponent<Button>();
    // captionOf finds this child by the same suffix, so the two must change together.
    SceneObject& text = uiObject(scene, name + "Text", o);
    text.getComponent<UiRect>()->stretch();
    TextLabel& t = text.addComponent<TextLabel>();
    t.text = caption;
    t.fontSize = fontSize;
    t.color = inkOn(color);
    return b;
}

// Undoes the sRGB curve per channel, then weighs the channels into a relative luminance.
// kButtonColor comes to about 0.16 and takes white; kOfferColor comes to about 0.37 and takes the
// dark ink.
Color inkOn(Color face) {
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float l = 0.2126f * linear(face.r) + 0.7152f * linear(face.g) + 0.0722f * linear(face.b);
    // White keeps 4.5:1 on faces up to this luminance; brighter ones take the dark ink.
    return l <= 0.18f ? Color{1, 1, 1, 1} : kDarkInk;
}

// The button must come from button() and keep its name afterwards: the child is looked up by that
// name and dereferenced unchecked.
TextLabel& captionOf(Button& b) { return *b.object().findChild(b.object().name() + "Text")->getComponent<TextLabel>(); }

SceneObject& adMark(Scene& scene, const std::string& name, SceneObject& control) {
    // Hangs over the top right corner: 26 past the right edge (-6 + 32) and 13 above the top (6 -
    // 19).
    SceneObject& mark = placed(scene, name, control, {1, 0}, {-6, 6}, {64, 38});
    Image& back = mark.addComponent<Image>();
    back.color = {0.10f, 0.12f, 0.18f, 0.9f};
    back.cornerRadius = 12;
    label(scene, name + "Text", mark, {0.5f, 0.5f}, {0, 0}, {64, 34}, "ad", 26);
    return mark;
}

TextLabel& coinBalance(Scene& scene, const std::string& name, SceneObject& parent) {
    // Spans 20 to 428 in from the parent's right edge. Of its 408 width the coin takes 12 to 80
    // and the label 92 to 392.
    SceneObject& pill = placed(scene, name + "Pill", parent, {1, 0}, {-224, 70}, {408, 90});
    Image& back = pill.addComponent<Image>();
    back.color = kHudPillColor;
    back.cornerRadius = 45;
    placed(scene, name + "Icon", pill, {0, 0.5f}, {46, 0}, {68, 68}).addComponent<Image>().sprite = "coin";
    // Right of the coin, right-aligned: ten digits (2147483647) at this size take about 280.
    TextLabel& coin = label(scene, name, pill, {1, 0.5f}, {-166, 0}, {300, 80}, "0", 40);
    coin.color = kCoinColor;
    coin.align = TextAlign::Right;
    return coin;
}

void onPress(Button& b, std::function<void()> call) {
    PressCall* forward = b.object().getComponent<PressCall>();
    if (!forward) forward = &b.object().addComponent<PressCall>();
    forward->call = std::move(call);
    b.addAction(b.object(), "Press");
}

void SlidingPage::follow() {
    UiRect* rect = object().getComponent<UiRect>();
    SceneObject* parent = object().parent();
    if (!rect || !parent) return;
    Rect parentRect;
    const int w = engine().screenWidth(), h = engine().screenHeight();
    const float s = uiScale(w, h);
    if (s <= 0 || !uiScreenRect(*parent, w, h, parentRect)) return;
    const Vec3 p = object().localPosition();
    // The parent's rectangle is in screen pixels and offsets are in reference pixels, hence the
    // division: x = 1 with a parent 540 pixels wide at scale 0.5 gives 1080.
    const float dx = p.x * parentRect.w / s, dy = p.y * parentRect.h / s;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // Equal offsets on both corners move the page without resizing it.
    rect->offsetMin = {dx, dy};
    rect->offsetMax = {dx, dy};
}

}  // namespace bs::content
