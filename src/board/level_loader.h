// Checking one level container (JSON, see assets/levels/FORMAT.md) from its bytes. A record that
// breaks a rule is refused on its own, with one line naming the file, the record and the field; the
// other records of the file stay playable. A file that cannot be read as a container at all (not
// JSON, not a list of 150 records) is refused whole, with one line as well.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_records.h"

namespace bs {

inline constexpr int kRecordsPerContainer = 150;
inline constexpr int kMaxBallsPerBucket = 4;

// Where balls rest in a bucket, in the bucket's own space: entry 0 is the top slot, entry 3 the
// bottom one. Authored ball positions must lie on these points, because moves place balls there.
struct SlotLayout {
    std::array<Vec3, 4> points;
    float tolerance = 1e-4f;
};

struct RefusedRecord {
    int record = 0;
    std::string error;
};

struct LevelFileResult {
    // Every record in file order when the file reads as a container; a refused record is left empty.
    std::vector<LevelItem> items;
    std::string error;                   // the whole file was refused (then `items` is empty)
    std::vector<RefusedRecord> refused;  // records refused on their own, in record order
    bool ok() const { return error.empty() && refused.empty(); }
    bool accepted(int record) const;
    // The file's error line, or one line per refused record; empty when everything was accepted.
    std::vector<std::string> errorLines() const;
    // The first of errorLines(), or empty.
    std::string firstError() const;
};

// `fileName` only names the file in the messages. The quick reader reads it where it can, the full
// JSON reader everything else, with the same result (level_container_readers.h).
LevelFileResult parseLevelContainer(std::string_view text, const std::string& fileName, const SlotLayout& layout);

// The whole file refused because it could not be read: "Level data refused: NAME: cannot be opened
// (WHY)", or "...: is a folder, not a container file" when the asset source found a folder there.
LevelFileResult unreadableLevelContainer(const std::string& fileName, const std::string& why);

// "container_1.json" .. "container_4.json"
std::string levelContainerFileName(int container);
// The asset name the game reads a container under: "levels/container_1.json" ..
std::string levelContainerAssetName(int container);

}  // namespace bs
