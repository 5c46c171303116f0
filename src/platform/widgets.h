// UI widgets, laid out in a 1080 x 1920 reference canvas scaled to the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

// Placement of a UI object inside its parent UI object (or the screen): anchors are fractions of the
// parent (0,0 top left .. 1,1 bottom right), offsets are reference pixels added to the anchored corners.
// The object's local scale (x, y) then grows or shrinks the rectangle about its centre.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50, -50}, offsetMax{50, 50};

    // Centred box of a size at an anchor point.
    void place(Vec2 anchor, Vec2 center, Vec2 size) {
        anchorMin = anchorMax = anchor;
        offsetMin = {center.x - size.x / 2, center.y - size.y / 2};
        offsetMax = {center.x + size.x / 2, center.y + size.y / 2};
    }
    // Fills the parent.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        offsetMin = offsetMax = {0, 0};
    }
    const char* kindName() const override { return "UiRect"; }
};

class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 48;  // reference pixels, line height
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    const char* kindName() const override { return "TextLabel"; }
};

class Image : public Component {
public:
    std::string sprite;  // "" = plain rectangle
    Color color{1, 1, 1, 1};
    float fillAmount = 1;  // 0..1, fills from the left
    float cornerRadius = 0;
    bool blocksPresses = false;  // a panel that keeps presses from reaching the board behind it
    // Optional sprite material; its float "_ShineLocation" (0.6 .. 1.6) sweeps a highlight across.
    MaterialPtr material;
    const char* kindName() const override { return "Image"; }
};

// A press runs its actions; an object with a Button usually also carries an Image to show it.
class Button : public Component {
public:
    struct Action {
        Ref<SceneObject> target;
        std::string operation;
    };
    bool interactable = true;
    std::vector<Action> onClick;
    float pressedUntil = -1;  // game time until which it shows pressed

    void addAction(SceneObject& target, const std::string& operation);
    // Runs every action (the operation of whichever component of the target defines it).
    void click();
    const char* kindName() const override { return "Button"; }
};

class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    Color trackColor{0.2f, 0.2f, 0.25f, 0.6f};
    Color fillColor{1.0f, 0.8f, 0.2f, 1};
    float normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
    const char* kindName() const override { return "Slider"; }
};

// Screen rectangle (pixels) of a UI object for a screen size; false when it has no UiRect.
bool uiScreenRect(const SceneObject& object, int width, int height, Rect& out);
float uiScale(int width, int height);

}  // namespace bs
