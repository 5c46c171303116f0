// Data files from a folder: names map to files under the root or a mounted folder, and every way a
// file can be missing or wrong gives a short reason instead of bytes.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <unistd.h>

#include "backends/common/folder_assets.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// Gives each test a small folder tree of its own on disk. The text in a file tells which folder it
// was read from: "root" or "mounted".
class FolderAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("ballsort_assets_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "levels" / "container_2.json");  // a folder where a file should be
        fs::create_directories(root_ / "other");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(root_ / "levels" / "container_1.json") << "root";
        std::ofstream(root_ / "other" / "container_1.json") << "mounted";
        std::ofstream(root_ / "secret.txt") << "outside";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Folds both outcomes into one string, the bytes or "error: " and the reason, so a table can
    // compare them alike.
    std::string read(const FolderAssets& assets, const std::string& name) {
        std::string error;
        const auto bytes = assets.read(name, error);
        return bytes ? *bytes : "error: " + error;
    }

    fs::path root_;
};

TEST_F(FolderAssetsTest, ReadsUnderTheRootOrAMountedFolder) {
    FolderAssets assets(root_);
    EXPECT_EQ(read(assets, "levels/container_1.json"), "root");
    EXPECT_EQ(assets.locate("levels/container_1.json"), (root_ / "levels" / "container_1.json").string());
    // The mount takes over names that begin with levels, even one already read from the root; the
    // rest of the name is looked up in the mounted folder.
    assets.mount("levels", root_ / "other");
    EXPECT_EQ(read(assets, "levels/container_1.json"), "mounted");
    EXPECT_EQ(assets.locate("levels/container_1.json"), (root_ / "other" / "container_1.json").string());
}

TEST_F(FolderAssetsTest, SaysWhyAFileCannotBeRead) {
    // This root resolves to root_ itself: a parent step is accepted in the root path, though not
    // in a requested name.
    const FolderAssets assets(root_ / "levels" / "..");
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"levels/container_3.json", "error: no such file"},
        {"levels/container_2.json", "error: is a folder, not a file"},
        {"../secret.txt", "error: not a plain name inside the data folder"},
        {"levels/../../secret.txt", "error: not a plain name inside the data folder"},
        {"/etc/passwd", "error: not a plain name inside the data folder"},
        {"", "error: not a plain name inside the data folder"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(assets, c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace bs
