// Changes of the store that have not reached the file yet, in the order they are to be stored: a
// batch being gathered, or writes a lock or a full disk held back. A later write of a key takes the
// place of an earlier one; a deletion of everything makes every earlier change moot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bs {

struct PendingChange {
    std::optional<std::string> key;  // empty: delete every key
    int32_t value = 0;
};

class PendingWrites {
public:
    void write(const std::string& key, int32_t value) {
        std::erase_if(changes_, [&](const PendingChange& c) { return c.key == key; });
        changes_.push_back({key, value});
    }
    void deleteAll() {
        changes_.clear();
        changes_.push_back({std::nullopt, 0});
    }
    void clear() { changes_.clear(); }

    const std::vector<PendingChange>& changes() const { return changes_; }
    bool empty() const { return changes_.empty(); }
    size_t size() const { return changes_.size(); }

private:
    std::vector<PendingChange> changes_;
};

}  // namespace bs
