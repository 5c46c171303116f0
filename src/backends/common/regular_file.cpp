#include "backends/common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bs {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// None when `mode` is a regular file's (or a pipe's, when `pipeToo`); else the failure and its words.
FileReadFailure judge(mode_t mode, std::string& problem, bool pipeToo = false) {
    if (S_ISREG(mode) || (pipeToo && S_ISFIFO(mode))) return FileReadFailure::None;
    if (S_ISDIR(mode)) {
        problem = "is a folder, not a file";
        return FileReadFailure::Folder;
    }
    problem = std::string("is ") + kindOf(mode) + ", not a regular file";
    return FileReadFailure::NotRegular;
}

FileRead failed(FileReadFailure failure, std::string problem, std::uintmax_t size = 0) {
    FileRead out;
    out.failure = failure;
    out.problem = std::move(problem);
    out.size = size;
    return out;
}

// `size` as the file said it, or 0 when it only showed itself larger while being read.
FileRead tooLarge(std::uintmax_t size, std::size_t maxBytes) {
    const std::string limit = "the limit of " + std::to_string(maxBytes) + " bytes";
    if (size == 0) return failed(FileReadFailure::TooLarge, "is larger than " + limit, std::uintmax_t(maxBytes) + 1);
    return failed(FileReadFailure::TooLarge, "is " + std::to_string(size) + " bytes, more than " + limit, size);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileRead readLimited(const std::filesystem::path& path, std::size_t maxBytes, bool pipeToo) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return failed(FileReadFailure::Missing, "no such file");
        return failed(FileReadFailure::Unreadable, std::strerror(errno));
    }
    std::string problem;
    if (const FileReadFailure f = judge(st.st_mode, problem, pipeToo); f != FileReadFailure::None) return failed(f, problem);
    if (S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) > maxBytes) return tooLarge(std::uintmax_t(st.st_size), maxBytes);

    // A regular file is opened non-blocking, so that a FIFO put in its place since the look above
    // cannot hold the open; the look is then repeated on what was opened. A pipe that was asked
    // for is waited on, as any reader of a pipe does.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (S_ISFIFO(st.st_mode) ? 0 : O_NONBLOCK);
    const Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        if (errno == ENOENT) return failed(FileReadFailure::Missing, "no such file");
        return failed(FileReadFailure::Unreadable, std::strerror(errno));
    }
    const bool wasPipe = S_ISFIFO(st.st_mode);
    if (::fstat(fd.get(), &st) != 0) return failed(FileReadFailure::Unreadable, std::strerror(errno));
    if (const FileReadFailure f = judge(st.st_mode, problem, pipeToo && wasPipe); f != FileReadFailure::None)
        return failed(f, problem);

    // The size said is only a hint (a file may grow while it is read, a pipe says none): the limit
    // holds for the bytes actually read, one more than the limit being the sign of too many.
    FileRead out;
    const std::uintmax_t hint = S_ISREG(st.st_mode) ? std::uintmax_t(st.st_size) : 0;
    out.text.resize(std::min<std::uintmax_t>(hint, maxBytes) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.text.size()) {
            if (got > maxBytes) return tooLarge(0, maxBytes);
            out.text.resize(std::min<std::size_t>(maxBytes + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), out.text.data() + got, out.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(FileReadFailure::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > maxBytes) return tooLarge(0, maxBytes);
    out.text.resize(got);
    out.size = got;
    return out;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return readLimited(path, maxBytes, false);
}

FileRead readFileOrPipe(const std::filesystem::path& path, std::size_t maxBytes) {
    return readLimited(path, maxBytes, true);
}

std::string specialFileProblem(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::string problem;
    judge(st.st_mode, problem);
    return problem;
}

}  // namespace bs
