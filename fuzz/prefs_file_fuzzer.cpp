// The preference store opening a file it did not write: any bytes (and a write-ahead log beside
// them) must open without a crash, keep the game running, and take a write that reads back, from
// memory and, unless the store said it cannot save, after opening the file again.
//
// Input: byte 0 chooses the layout; with its low bit set, bytes 1-2 say where the database ends
// and the write-ahead log begins.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/native/prefs_sqlite.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own in memory (tmpfs) where there is one: the store's files are real
// files, but no input waits for a disk.
const fs::path& scratch() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // Folders of fuzzers that were stopped (no exit handler runs then) go first.
        const std::string prefix = "ballsort-fuzz-prefs-";
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
        }
        fs::path made = base / (prefix + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    // Registered after `dir` is built, so it runs before `dir` goes away.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch(), ignored);
    }) == 0;
    (void)removedAtExit;
    return dir;
}

void put(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void clear(const fs::path& dir) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "preference store: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Replays of one input say what the store logged with BALLSORT_FUZZ_LOG=1.
    if (std::getenv("BALLSORT_FUZZ_LOG"))
        bs::log().setListener([](const bs::LogLine& line) { std::fprintf(stderr, "log: %s\n", line.text.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What the last input left behind goes first (files moved aside, logs, a fresh store).
    const fs::path& dir = scratch();
    clear(dir);
    const fs::path file = dir / "prefs.sqlite";
    const uint8_t mode = size > 0 ? data[0] : 0;
    const uint8_t* body = size > 0 ? data + 1 : data;
    size_t bodySize = size > 0 ? size - 1 : 0;
    if ((mode & 1) && bodySize >= 2) {
        const size_t split = std::min<size_t>((size_t(body[0]) << 8 | body[1]) * 16, bodySize - 2);
        put(file, body + 2, split);
        put(fs::path(file.string() + "-wal"), body + 2 + split, bodySize - 2 - split);
    } else {
        put(file, body, bodySize);
    }

    const int32_t value = int32_t(size) * 7919 - 5;
    bool persistent = false;
    {
        bs::SqlitePreferenceStore store(file);
        for (const auto& [key, stored] : store.all())
            if (store.read(key, stored ^ 1) != stored) broken("a listed value does not read back");
        if (mode & 2) store.deleteAll();
        store.write("level", value);
        if (store.read("level", value + 1) != value || !store.has("level")) broken("a write does not read back");
        if ((mode & 2) && store.all().size() != 1) broken("delete-all left keys behind");
        persistent = store.isPersistent();
    }
    // A store that said it cannot save (a read-only or unusable file) owes nothing after a reopen;
    // one that said nothing must have saved the write.
    bool saidSo = false;
    for (const bs::LogLine& line : bs::log().take()) saidSo |= line.level == bs::LogLevel::Error;
    if (persistent && !saidSo) {
        bs::SqlitePreferenceStore again(file);
        if (again.read("level", value + 1) != value) broken("a saved write is gone after reopening");
    }
    bs::log().take();
    return 0;
}
