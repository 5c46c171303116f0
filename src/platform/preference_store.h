// Key-value store of 32-bit integers that survives restarts: the player's whole progress lives here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace bs {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The stored value, or `fallback` when the key is absent (or its value cannot be read back).
    virtual int32_t read(const std::string& key, int32_t fallback) const = 0;
    // Stores the value; later reads see it at once. Durable when the call returns where the backend can be.
    virtual void write(const std::string& key, int32_t value) = 0;
    virtual bool has(const std::string& key) const = 0;
    virtual void deleteAll() = 0;
    // Every stored key and value, for state dumps and tests.
    virtual std::map<std::string, int32_t> all() const = 0;

    // The writes between these two calls reach the disk together or not at all, even when the
    // process is killed halfway; reads see each of them at once. Calls may nest.
    virtual void beginBatch() {}
    virtual void commitBatch() {}

    // Why writes are not reaching storage right now ("the disk is full"), or empty while they are
    // (writes waiting on another program's lock are not a problem: they are stored when it lets go).
    // The play screen shows it to the player until a later write succeeds.
    virtual std::string saveProblem() const { return {}; }
};

// Plain in-memory store: headless runs and tests.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int32_t read(const std::string& key, int32_t fallback) const override {
        const auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void write(const std::string& key, int32_t value) override { values_[key] = value; }
    bool has(const std::string& key) const override { return values_.count(key) != 0; }
    void deleteAll() override { values_.clear(); }
    std::map<std::string, int32_t> all() const override { return values_; }

private:
    std::map<std::string, int32_t> values_;
};

}  // namespace bs
