// Small builders for the authored screens: UI objects, labels, panels, buttons, and two helper
// components the screens use (a panel's close control, a page placed from its transform).
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace bs {
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// Opaque: the play screen's labels and buttons must not show through a screen's own.
inline constexpr Color kPanelColor{0.05f, 0.09f, 0.16f, 1.0f};
inline constexpr Color kCoinColor{1.0f, 0.84f, 0.25f, 1};
// Deep enough for white captions to read (4.5:1 and more).
inline constexpr Color kButtonColor{0.10f, 0.50f, 0.24f, 1};
// Bright: its captions are dark ink (inkOn).
inline constexpr Color kOfferColor{0.93f, 0.55f, 0.12f, 1};
// Dark ink, for texts on the bright faces (the offers, the gold of the reward bar).
inline constexpr Color kDarkInk{0.14f, 0.08f, 0.02f, 1};
// Behind the play screen's labels over the water, whose colour changes from level to level.
inline constexpr Color kHudPillColor{0.06f, 0.10f, 0.20f, 0.85f};
// The settings card's rows and their ON / OFF badges.
inline constexpr Color kSettingsRowColor{0.18f, 0.42f, 0.72f, 1};
inline constexpr Color kSettingsOnBadgeColor{0.10f, 0.50f, 0.24f, 1};
inline constexpr Color kSettingsOffBadgeColor{0.34f, 0.38f, 0.46f, 1};
// Greyish on purpose: no ball colour shares its hue at this saturation, so the board stays easy to read.
inline constexpr Color kQuietButtonColor{0.26f, 0.32f, 0.44f, 0.95f};

SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent);
// A UI object placed as a centred box of `size` at `anchor` (+ `center` reference pixels).
SceneObject& placed(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size);
TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
                 const std::string& text, float fontSize);
// A full-screen panel that keeps presses from reaching the board behind it; starts hidden.
SceneObject& panel(Scene& scene, const std::string& name, SceneObject& parent);
// A rounded button with a caption (the caption label is the child "<name>Text").
Button& button(Scene& scene, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 center, Vec2 size,
               const std::string& caption, Color color, float fontSize = 56);
TextLabel& captionOf(Button& b);
// The caption colour that reads on an opaque face: white, or dark ink on a bright face.
Color inkOn(Color face);

// The small "ad" mark on the corner of a control that plays a rewarded ad.
SceneObject& adMark(Scene& scene, const std::string& name, SceneObject& control);

// The coin balance, top right on its pill with a coin; room for ten digits.
TextLabel& coinBalance(Scene& scene, const std::string& name, SceneObject& parent);

// Runs a bound call when the button on its object is pressed: for controls that hand something
// (themselves, a panel) to the operation they run.
class PressCall : public Component {
public:
    PressCall() { defineOperation("Press", [this] { if (call) call(); }); }
    std::function<void()> call;
    const char* kindName() const override { return "PressCall"; }
};
// Binds `b` to run `call` when pressed.
void onPress(Button& b, std::function<void()> call);

// A page of a sliding screen: its transform's x and y are in widths and heights of its parent, and
// its rectangle follows them every frame, so a page slides the same on any window shape.
class SlidingPage : public Component {
public:
    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }
    void follow();
    const char* kindName() const override { return "SlidingPage"; }
};

}  // namespace bs::content
