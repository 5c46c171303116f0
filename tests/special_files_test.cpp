// Files the game reads that are not plain files, or too large: the one reader refuses folders,
// FIFOs and devices without opening them and stops at its limit; a level container and the
// preference store meet the same refusals with one clear line, and nothing waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backends/common/folder_assets.h"
#include "backends/common/regular_file.h"
#include "backends/native/data_dir.h"
#include "backends/native/prefs_sqlite.h"
#include "platform/log.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

class SpecialFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "special_files_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log().take();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path fifo(const std::string& name) const {
        const fs::path path = dir_ / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        return path;
    }
    fs::path file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(SpecialFilesTest, OnlyARegularFileWithinTheLimitIsRead) {
    fs::create_directory(dir_ / "folder");
    fs::create_symlink(fifo("pipe"), dir_ / "link_to_pipe");
    struct Case {
        const char* name;
        fs::path path;
        FileReadFailure failure;
        const char* problem;  // or the bytes, when read
    };
    const Case cases[] = {
        {"a file at the limit", file("three", "abc"), FileReadFailure::None, "abc"},
        {"an empty file", file("empty", ""), FileReadFailure::None, ""},
        {"a byte over the limit", file("four", "abcd"), FileReadFailure::TooLarge,
         "is 4 bytes, more than the limit of 3 bytes"},
        {"missing", dir_ / "nothing", FileReadFailure::Missing, "no such file"},
        {"below a file", dir_ / "three" / "x", FileReadFailure::Missing, "no such file"},
        {"a folder", dir_ / "folder", FileReadFailure::Folder, "is a folder, not a file"},
        {"a FIFO with no writer", dir_ / "pipe", FileReadFailure::NotRegular, "is a FIFO, not a regular file"},
        {"a link to a FIFO", dir_ / "link_to_pipe", FileReadFailure::NotRegular, "is a FIFO, not a regular file"},
        {"an endless device", "/dev/zero", FileReadFailure::NotRegular, "is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = readRegularFile(c.path, 3);
        EXPECT_EQ(read.failure, c.failure);
        EXPECT_EQ(read.ok() ? read.text : read.problem, c.problem);
        // Only a FIFO or device stands where a file belongs: a missing file is no special one.
        const bool special = c.failure == FileReadFailure::NotRegular || c.failure == FileReadFailure::Folder;
        EXPECT_EQ(specialFileProblem(c.path), special ? c.problem : "");
    }
}

TEST_F(SpecialFilesTest, APipeIsReadOnlyWhenAskedForAndWithinTheLimit) {
    const fs::path pipe = fifo("script");
    // One write of less than a pipe's atomic size: it is whole in the pipe before the reader stops.
    const auto writeOnce = [&pipe](std::string bytes) {
        return std::thread([&pipe, bytes] { std::ofstream(pipe, std::ios::binary) << bytes; });
    };
    std::thread writer = writeOnce("launch\n");
    const FileRead read = readFileOrPipe(pipe, 100);
    writer.join();
    EXPECT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.text, "launch\n");

    writer = writeOnce(std::string(200, 'x'));
    const FileRead tooMuch = readFileOrPipe(pipe, 100);
    writer.join();
    EXPECT_EQ(tooMuch.failure, FileReadFailure::TooLarge);
    EXPECT_EQ(tooMuch.problem, "is larger than the limit of 100 bytes");

    EXPECT_EQ(readFileOrPipe("/dev/zero", 100).problem, "is a character device, not a regular file");
    EXPECT_EQ(readRegularFile(pipe, 100).problem, "is a FIFO, not a regular file");  // and nothing waits
}

TEST_F(SpecialFilesTest, ALevelContainerThatIsAFifoIsRefused) {
    fs::create_directory(dir_ / "levels");
    ASSERT_EQ(::mkfifo((dir_ / "levels" / "container_1.json").c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(FolderAssets(dir_).read("levels/container_1.json", error));
    EXPECT_EQ(error, "is a FIFO, not a regular file");
}

// A FIFO, a link to a device or a folder where the store belongs: set aside under the damaged
// name (renaming moves only the name: the FIFO is never opened, the device never touched, nothing
// is deleted), and a fresh store saves the session.
TEST_F(SpecialFilesTest, ASpecialFileInThePreferenceStoresPlaceIsSetAside) {
    const fs::path store = dir_ / kPrefsFileName;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
        fs::file_type movedType;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0); }, "is a FIFO, not a regular file",
         fs::file_type::fifo},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", store); },
         "is a character device, not a regular file", fs::file_type::symlink},
        {"a folder", [&] { fs::create_directory(store); }, "is a folder, not a file", fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        {
            SqlitePreferenceStore prefs(store);
            EXPECT_TRUE(prefs.isPersistent());
            prefs.write("level", 3);
        }
        std::vector<std::string> errors;
        for (const LogLine& line : log().take())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("started a fresh store"), std::string::npos) << errors[0];

        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) moved.push_back(entry.path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(fs::symlink_status(moved[0]).type(), c.movedType);
        EXPECT_EQ(SqlitePreferenceStore(store).read("level", 0), 3);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

}  // namespace
}  // namespace bs
