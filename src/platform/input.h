// Keyboard state as the game sees it: keys that went down or were released this frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bs {

class Input {
public:
    // Key names are single upper-case letters or digits, or "Escape", "Space", "Return", "Backspace".
    bool keyDown(const std::string& key) const { return down_.count(key) != 0; }
    bool keyUp(const std::string& key) const { return up_.count(key) != 0; }
    bool keyHeld(const std::string& key) const { return held_.count(key) != 0; }
    // Every key that went down this frame, in the order they went down, repeats included: what a
    // text entry types when several keys come between two frames.
    const std::vector<std::string>& keysTyped() const { return typed_; }

    // While a text entry is open, letters and digits are text: the game's own letter keys (P for
    // the backdrop's colours) leave them to the entry.
    void setTextEntryOpen(bool open) { textEntryOpen_ = open; }
    bool textEntryOpen() const { return textEntryOpen_; }

    // The main pointer: where it is, in screen pixels. Its button is the primary action, the key "Fire1".
    Vec2 pointer() const { return pointer_; }
    void movePointer(float x, float y) { pointer_ = {x, y}; }

    // Backends report events; the engine clears the per-frame sets between frames.
    void pressKey(const std::string& key) {
        if (!held_.count(key)) {
            down_.insert(key);
            typed_.push_back(key);
        }
        held_.insert(key);
    }
    void releaseKey(const std::string& key) {
        if (held_.erase(key)) up_.insert(key);
    }
    void endFrame() {
        down_.clear();
        up_.clear();
        typed_.clear();
    }

private:
    std::set<std::string> down_, up_, held_;
    std::vector<std::string> typed_;
    Vec2 pointer_{-1, -1};
    bool textEntryOpen_ = false;
};

}  // namespace bs
