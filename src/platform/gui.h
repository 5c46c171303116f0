// Immediate-mode interface for developer screens: buttons and a full-screen texture overlay,
// in units of the 1080 x 1920 reference canvas.
#pragma once

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/texture.h"

namespace bs {

class Gui {
public:
    // True when this frame's press hit the button.
    bool button(const Rect& rect, const std::string& label);
    void label(const Rect& rect, const std::string& text, float size = 40);
    void drawTexture(const std::string& texture, Color tint = {});
    // A texture the game writes, stretched over the whole screen (it must outlive the frame's draw).
    void drawTexture(const Texture& texture);

    // The engine runs onGui in one of two modes.
    enum class Mode { Draw, Press };
    Gui(Mode mode, float scale) : mode_(mode), scale_(scale) {}
    void setPress(float x, float y) { pressX_ = x; pressY_ = y; }
    bool pressTaken() const { return taken_; }
    std::vector<UiItem>& items() { return items_; }
    const std::string& overlay() const { return overlay_; }
    Color overlayColor() const { return overlayColor_; }
    const Texture* overlayImage() const { return overlayImage_; }

private:
    Rect toScreen(const Rect& r) const { return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}; }
    Mode mode_;
    float scale_;
    float pressX_ = -1, pressY_ = -1;
    bool taken_ = false;
    std::vector<UiItem> items_;
    std::string overlay_;
    Color overlayColor_;
    const Texture* overlayImage_ = nullptr;
};

}  // namespace bs
