// The preference store in the browser's local storage: one entry per key, "ballsort/<key>" holding
// the value in decimal. Every write goes to storage at once (the page may be closed at any moment).
// A batch of writes (the first-run values, a reset) goes to storage in one step when it commits.
// An entry that does not read back as a 32-bit integer is logged and copied to
// "ballsort-damaged/<key>" (never over an earlier copy) before the game may replace it; when the
// copy cannot be made the damaged entry is left as it is and that key is kept in memory only.
// Writes the browser refuses (its storage full) wait in memory, newest value per key, and are
// stored in order with the next write or by the frame loop's retry; saveProblem says why meanwhile.
// Once the game has moved to another tab (web/one_tab.js) this store writes nothing more.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/preference_store.h"

namespace bs::web {

inline constexpr const char* kPrefsPrefix = "ballsort/";
inline constexpr const char* kDamagedPrefix = "ballsort-damaged/";

// The text of a stored value as a 32-bit integer: optional sign and decimal digits, nothing else.
std::optional<int32_t> parseStoredValue(const std::string& text);

class LocalStoragePrefs final : public PreferenceStore {
public:
    // Reads every entry of the game's; a browser without usable storage gives an empty store in
    // memory (logged once).
    LocalStoragePrefs();

    int32_t read(const std::string& key, int32_t fallback) const override;
    void write(const std::string& key, int32_t value) override;
    bool has(const std::string& key) const override;
    // Removes the game's entries; copies of damaged entries stay for rescue.
    void deleteAll() override;
    std::map<std::string, int32_t> all() const override { return values_; }
    void beginBatch() override { ++batchDepth_; }
    void commitBatch() override;
    // "the browser's storage is full" while writes wait for room; empty once they are stored.
    std::string saveProblem() const override { return saveProblem_; }
    // Stores the waiting writes, at most every kRetryMs (the frame loop calls it each frame).
    void retryWaitingWrites(double nowMs);

    static constexpr double kRetryMs = 500;

private:
    void keepDamagedAside(const std::string& key, const std::string& text);
    // Adds `changes` (after removing the game's entries when `clearFirst`) to the waiting writes,
    // then stores all of them in one step.
    void store(const std::map<std::string, int32_t>& changes, bool clearFirst);
    void storeWaiting();

    std::map<std::string, int32_t> values_;
    std::set<std::string> memoryOnly_;  // damaged entries that could not be copied aside
    bool storageUsable_ = true;
    bool handedOver_ = false;               // the game moved to another tab
    std::map<std::string, int32_t> waiting_;  // refused by the browser, newest value per key
    bool waitingClears_ = false;              // a refused deleteAll comes before them
    std::string saveProblem_;
    double lastTryMs_ = 0;
    int batchDepth_ = 0;
    std::map<std::string, int32_t> batch_;  // written in the open batch
    bool batchClears_ = false;              // the open batch began with deleteAll
};

}  // namespace bs::web
