// Reading a file the game was pointed at (settings, scripts, level containers, a remote document on
// disk): only a regular file, and never more than a limit, so that a folder, a FIFO, a device such
// as /dev/zero or a runaway file costs one clear line instead of a crash, a hang or all the memory.
// A special file is never even opened: opening a FIFO waits for a writer, and opening some devices
// does something. Only a pipe named on a command line is read, as a shell's <(...) gives one.
//
// Implements: [x] refuses folders, FIFOs, sockets and devices (a symbolic link counts as what it
// names)  [x] a size limit checked before and while reading  [x] a special-file check for files
// that a library opens by name (the SQLite stores)
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bs {

enum class FileReadFailure { None, Missing, Folder, NotRegular, TooLarge, Unreadable };

struct FileRead {
    FileReadFailure failure = FileReadFailure::None;
    std::string text;     // the file's bytes when failure is None
    std::string problem;  // a few words when it is not: "no such file", "is a folder, not a file", ...
    std::uintmax_t size = 0;  // the bytes found; for TooLarge, at least the limit and one

    bool ok() const { return failure == FileReadFailure::None; }
};

// The bytes of `path` when it is a regular file of at most `maxBytes`.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The same, and a pipe is read as well, up to its end and under the same limit: for the files a
// person names on a command line, where a pipe (a shell's <(...), /dev/stdin) is meant.
FileRead readFileOrPipe(const std::filesystem::path& path, std::size_t maxBytes);

// For a file that something else opens by name: why `path` cannot be a regular file of ours ("is a
// FIFO, not a regular file", "is a folder, not a file"), or an empty string when it is one or is
// not there at all.
std::string specialFileProblem(const std::filesystem::path& path);

}  // namespace bs
