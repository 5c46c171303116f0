// One game per data folder: two copies playing on one store would each write their own progress
// over the other's. The first copy holds an advisory lock on a file in the folder for as long as it
// runs (the system lets go of it when the process ends, however it ends); a second copy finds the
// lock taken and stops before it has written anything.
#pragma once

#include <filesystem>
#include <string>

namespace bs {

// The lock file, inside the data folder. It holds the process id of the copy that has the folder.
inline constexpr const char* kDataFolderLockName = "ballsort.lock";

class DataFolderLock {
public:
    enum class Outcome {
        Held,       // this process has the folder
        InUse,      // another copy of the game has it: play nothing, write nothing
        Unlockable  // the lock file cannot be made (a read-only folder): nothing can be written there anyway
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder's lock without waiting. `dir` must exist.
    static DataFolderLock take(const std::filesystem::path& dir);

    Outcome outcome() const { return outcome_; }
    bool inUse() const { return outcome_ == Outcome::InUse; }
    // One line for the player: which folder, and which process has it (InUse), or why there is no
    // lock (Unlockable).
    const std::string& message() const { return message_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The process id of the copy that has the folder (InUse), when it could be read.
    const std::string& holder() const { return holder_; }

private:
    int fd_ = -1;
    std::filesystem::path folder_;
    std::string holder_;
    Outcome outcome_ = Outcome::Unlockable;
    std::string message_;
};

}  // namespace bs
