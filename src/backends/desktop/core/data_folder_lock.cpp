// flock(2) rather than fcntl(2) locks: an fcntl lock belongs to the process and goes with the first
// close of any descriptor of the file (SQLite's own files are opened and closed beside it), while a
// flock lock belongs to this one open descriptor and lasts until the process ends.
#include "backends/desktop/core/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace bs {
namespace {

// The process id written by the copy that holds the lock, or empty when it cannot be read.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, size_t(n));
    pid.erase(pid.find_last_not_of("\n ") + 1);
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

void writeHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // Only a courtesy for the message of a second copy: the lock holds without it.
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(other.fd_),
      folder_(std::move(other.folder_)),
      holder_(std::move(other.holder_)),
      outcome_(other.outcome_),
      message_(std::move(other.message_)) {
    other.fd_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        folder_ = std::move(other.folder_);
        holder_ = std::move(other.holder_);
        outcome_ = other.outcome_;
        message_ = std::move(other.message_);
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock DataFolderLock::take(const std::filesystem::path& dir) {
    DataFolderLock lock;
    lock.folder_ = dir;
    const std::filesystem::path file = dir / kDataFolderLockName;
    // No O_TRUNC: the file of a running copy keeps its process id until we hold the lock.
    lock.fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock.fd_ < 0 && (errno == EACCES || errno == EROFS)) lock.fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock.fd_ < 0) {
        lock.outcome_ = Outcome::Unlockable;
        lock.message_ = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.holder_ = holderOf(lock.fd_);
            lock.outcome_ = Outcome::InUse;
            lock.message_ = "the game is already running on the data folder " + dir.string() +
                            (lock.holder_.empty() ? std::string() : " (process " + lock.holder_ + ")") +
                            "; close it first, or pass --data-dir for another folder";
        } else {
            lock.outcome_ = Outcome::Unlockable;
            lock.message_ = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        ::close(lock.fd_);
        lock.fd_ = -1;
        return lock;
    }
    lock.outcome_ = Outcome::Held;
    writeHolder(lock.fd_);
    return lock;
}

}  // namespace bs
