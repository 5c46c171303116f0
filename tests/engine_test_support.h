// A tiny component that records its life-cycle calls, for the engine tests.
#pragma once

#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "platform/component.h"
#include "platform/scene_object.h"

namespace bs::test {

// One list shared by the whole test program, since the function is inline and its static is a
// single object. Nothing empties it between tests, so a test that compares it must clear it first.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public Component {
public:
    explicit Recorder(std::string label = {}) : label_(std::move(label)) {
        // The frame is read when the operation runs, not when it is scheduled.
        defineOperation("Ping", [this] { journal().push_back(label_ + ".Ping@" + std::to_string(object().scene().engine().frame())); });
    }
    void onCreate() override { journal().push_back(label_ + ".create"); }
    void onStart() override { journal().push_back(label_ + ".start"); }
    void onEnable() override { journal().push_back(label_ + ".enable"); }
    void onDisable() override { journal().push_back(label_ + ".disable"); }
    void onDestroy() override { journal().push_back(label_ + ".destroy"); }
    // Counted instead of journalled, so that exact comparisons do not gain a line per frame.
    void onUpdate() override { ++updates; }
    bool onPointerPress() override {
        journal().push_back(label_ + ".press");
        return true;
    }
    int updates = 0;

private:
    std::string label_;
};

}  // namespace bs::test
