/*
 * One call sequence serves both drawing and pressing, with the mode deciding what each call does.
 * In press mode a button only tests the pending point against its screen rectangle; otherwise it
 * queues a box and then its text, and returns false. Labels and textures act in draw mode alone.
 */
#include "platform/gui.h"

namespace bs {

bool Gui::button(const Rect& rect, const std::string& label) {
    const Rect r = toScreen(rect);
    if (mode_ == Mode::Press) {
        // Once a press is taken, later buttons return false, so where two overlap the earlier call
        // wins.
        if (!taken_ && r.contains(pressX_, pressY_)) {
            taken_ = true;
            return true;
        }
        return false;
    }
    UiItem box;
    box.kind = UiItem::Kind::Quad;
    box.quad.rect = r;
    box.quad.color = {0.15f, 0.15f, 0.2f, 0.85f};
    box.quad.cornerRadius = 12 * scale_;
    items_.push_back(box);
    UiItem text;
    text.kind = UiItem::Kind::Text;
    text.text.rect = r;
    text.text.text = label;
    text.text.pixelSize = 44 * scale_;
    items_.push_back(text);
    return false;
}

void Gui::label(const Rect& rect, const std::string& text, float size) {
    if (mode_ != Mode::Draw) return;
    UiItem item;
    item.kind = UiItem::Kind::Text;
    item.text.rect = toScreen(rect);
    item.text.text = text;
    item.text.pixelSize = size * scale_;
    items_.push_back(item);
}

void Gui::drawTexture(const std::string& texture, Color tint) {
    if (mode_ != Mode::Draw) return;
    overlay_ = texture;
    overlayColor_ = tint;
}

void Gui::drawTexture(const Texture& texture) {
    if (mode_ != Mode::Draw) return;
    overlay_ = texture.name();
    overlayColor_ = {1, 1, 1, 1};
    overlayImage_ = &texture;
}

}  // namespace bs
