// A parameterless event: a list of listeners run in the order they were added.
#pragma once

#include <functional>
#include <vector>

namespace bs {

class Event {
public:
    void add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    // Listeners added while it runs wait for the next raise.
    void raise() const {
        const auto now = listeners_;
        for (const auto& l : now) l();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace bs
