#include "level_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace bs::levelgen {
namespace {

namespace fs = std::filesystem;

// A copy of the committed containers with one record altered by `edit`.
class VerifyBrokenCopy : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("levelgen_verify_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        for (int c = 1; c <= kContainers; ++c) {
            const std::string name = "container_" + std::to_string(c) + ".json";
            fs::copy_file(fs::path(BALLSORT_ASSETS_DIR) / "levels" / name, dir_ / name,
                          fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    void editRecord(int container, int record, const std::function<void(nlohmann::json&)>& edit) {
        const fs::path file = dir_ / ("container_" + std::to_string(container) + ".json");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        edit(doc["levelItems"][std::size_t(record)]);
        std::ofstream(file) << doc.dump() << '\n';
    }

    fs::path dir_;
};

TEST_F(VerifyBrokenCopy, NamesTheLevelWhoseBucketStartsComplete) {
    editRecord(2, 5, [](nlohmann::json& level) {
        for (auto& ball : level["buckets"][0]["balls"]) ball["color"] = 3;
    });
    const VerifyResult r = verifyLevelFiles(dir_, 2, {});
    EXPECT_NE(r.error.find("level 155 (container_2.json, record 5): Bucket_0 is already complete"), std::string::npos)
        << r.error;
}

TEST_F(VerifyBrokenCopy, ReportsTheLoadersRefusal) {
    editRecord(4, 149, [](nlohmann::json& level) { level["buckets"][1]["balls"][0]["pos"][1] = 9.5; });
    const VerifyResult r = verifyLevelFiles(dir_, 2, {});
    EXPECT_NE(r.error.find("container_4.json, record 149, field buckets[1].balls[0].pos"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace bs::levelgen
