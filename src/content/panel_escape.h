// Escape closes the panel on top: the desktop's Escape key (and a phone's back key, which reaches
// the game as Escape), and the browser's back gesture, which the page turns into it. It presses
// the panel's own way out ("Close", "Back", "No", "Cancel", "Not now", "Great!"), so the panel
// closes exactly as the player's tap would close it; a screen without one (the completion screen,
// an ad) stays.
#pragma once

#include "platform/component.h"

namespace bs {
class Button;
class Scene;
}  // namespace bs

namespace bs::content {

// The way out of the panel drawn on top, when that panel has one and it can be pressed; else null.
Button* escapeButton(const Scene& scene);

// On the canvas: runs the way out when Escape goes down.
class PanelEscape : public Component {
public:
    void onUpdate() override;
    const char* kindName() const override { return "PanelEscape"; }
};

}  // namespace bs::content
