// Keyboard state as the game sees it: keys that went down or were released this frame.
#pragma once

#include <set>
#include <string>

namespace bs {

class Input {
public:
    // Key names are single upper-case letters or digits, or "Escape", "Space", "Return", "Backspace".
    bool keyDown(const std::string& key) const { return down_.count(key) != 0; }
    bool keyUp(const std::string& key) const { return up_.count(key) != 0; }
    bool keyHeld(const std::string& key) const { return held_.count(key) != 0; }

    // Backends report events; the engine clears the per-frame sets between frames.
    void pressKey(const std::string& key) {
        if (!held_.count(key)) down_.insert(key);
        held_.insert(key);
    }
    void releaseKey(const std::string& key) {
        if (held_.erase(key)) up_.insert(key);
    }
    void endFrame() {
        down_.clear();
        up_.clear();
    }

private:
    std::set<std::string> down_, up_, held_;
};

}  // namespace bs
