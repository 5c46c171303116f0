/*
 * Damages copies of the committed level containers and checks that the verifier's error names the
 * right place and reason. Each test gets a fresh set of copies in a temporary directory, edits one
 * record as JSON or as raw text, and then runs verifyLevelFiles on that directory. The committed
 * files themselves are only read.
 */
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
        // The process id keeps test processes running at the same time out of each other's copies.
        dir_ = fs::temp_directory_path() / ("levelgen_verify_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        restore();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The committed containers again, undoing every edit.
    void restore() {
        // Overwriting is required: on a second call within a test the damaged copies are already
        // there, and copy_file would otherwise fail.
        for (int c = 1; c <= kContainers; ++c) {
            const std::string name = "container_" + std::to_string(c) + ".json";
            fs::copy_file(fs::path(BALLSORT_ASSETS_DIR) / "levels" / name, dir_ / name,
                          fs::copy_options::overwrite_existing);
        }
    }

    // Containers count from 1 and records from 0. The edit works on the parsed document in place,
    // and the whole file is written back; the temporary stream closes at the end of its statement,
    // so the verifier reads a complete file.
    void editRecord(int container, int record, const std::function<void(nlohmann::json&)>& edit) {
        const fs::path file = dir_ / ("container_" + std::to_string(container) + ".json");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        edit(doc["levelItems"][std::size_t(record)]);
        std::ofstream(file) << doc.dump() << '\n';
    }

    // Record `record` edited, then the marker number 123456.75 it was given replaced by `number` as text.
    void putNumber(int container, int record, const std::string& number,
                   const std::function<void(nlohmann::json&, double)>& edit) {
        // A number such as 1e400 can't pass through a JSON value held as a double, so a marker
        // goes in first and is swapped in the text. 123456.75 is exact in binary and is therefore
        // written with just these 9 characters, the length replaced below.
        editRecord(container, record, [&](nlohmann::json& level) { edit(level, 123456.75); });
        const fs::path file = dir_ / ("container_" + std::to_string(container) + ".json");
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("123456.75"), 9, number);
        std::ofstream(file) << text;
    }

    fs::path dir_;
};

TEST_F(VerifyBrokenCopy, NamesTheLevelWhoseBucketStartsComplete) {
    // Giving all the balls of the first bucket one colour makes it complete from the start. Record
    // 5 of the second container is level 155, because 150 levels come before that container.
    editRecord(2, 5, [](nlohmann::json& level) {
        for (auto& ball : level["buckets"][0]["balls"]) ball["color"] = 3;
    });
    const VerifyResult r = verifyLevelFiles(dir_, 2, {});
    EXPECT_NE(r.error.find("level 155 (container_2.json, record 5): Bucket_0 is already complete"), std::string::npos)
        << r.error;
}

TEST_F(VerifyBrokenCopy, ReportsTheLoadersRefusal) {
    // Raises one ball's y away from its slot point, in the last of the container's 150 records.
    editRecord(4, 149, [](nlohmann::json& level) { level["buckets"][1]["balls"][0]["pos"][1] = 9.5; });
    const VerifyResult r = verifyLevelFiles(dir_, 2, {});
    EXPECT_NE(r.error.find("container_4.json, record 149, field buckets[1].balls[0].pos"), std::string::npos) << r.error;
}

// Boards that could never be finished and numbers no double holds: refused by the loader's checks,
// so the verifier fails naming the level instead of passing it or stopping the process.
TEST_F(VerifyBrokenCopy, RefusesRecordsTheGameRefuses) {
    using nlohmann::json;
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* expected;
    } cases[] = {
        {"no buckets", [&] { editRecord(1, 5, [](json& level) { level["buckets"] = json::array(); }); },
         "container_1.json, record 5, field buckets: no buckets"},
        {"no balls",
         [&] {
             editRecord(3, 0, [](json& level) {
                 for (json& bucket : level["buckets"]) bucket["balls"] = json::array();
             });
         },
         "container_3.json, record 0, field buckets: no balls"},
        {"1e400",
         [&] { putNumber(2, 17, "1e400", [](json& level, double m) { level["bottom_position"][0] = m; }); },
         "container_2.json, record 17, field bottom_position[0]: number 1e400 is outside the double-precision range"},
    };
    for (const auto& c : cases) {
        // Undoes the previous case first; otherwise its damage would still be there and could be
        // the one reported.
        restore();
        c.damage();
        const VerifyResult r = verifyLevelFiles(dir_, 2, {});
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    }
}

}  // namespace
}  // namespace bs::levelgen
