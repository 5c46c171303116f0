// Reading and checking one level container file (JSON, see assets/levels/FORMAT.md). A file that
// breaks any rule is refused whole, with one message naming the file, the record and the field.
#pragma once

#include <array>
#include <filesystem>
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

struct LevelFileResult {
    std::vector<LevelItem> items;
    std::string error;  // empty when the file was accepted
    bool ok() const { return error.empty(); }
};

// `fileName` only names the file in the message.
LevelFileResult parseLevelContainer(std::string_view text, const std::string& fileName, const SlotLayout& layout);
LevelFileResult loadLevelContainer(const std::filesystem::path& file, const SlotLayout& layout);

// "container_1.json" .. "container_4.json"
std::string levelContainerFileName(int container);

}  // namespace bs
