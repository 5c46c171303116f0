// Where the desktop game keeps the player's files: the folder is chosen from the command line, the
// environment and the XDG conventions, and created on first run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bs {

// The places a data folder can come from, strongest first. Empty environment values count as unset.
struct DataDirSources {
    std::optional<std::string> commandLine;  // --data-dir DIR; present but empty when DIR is missing
    std::optional<std::string> ballsortDataDir;  // BALLSORT_DATA_DIR
    std::optional<std::string> xdgDataHome;      // XDG_DATA_HOME
    std::optional<std::string> home;             // HOME
};

struct DataDirResult {
    std::filesystem::path dir;
    std::string error;  // empty when `dir` is usable

    bool ok() const { return error.empty(); }
};

// The file the preference store lives in, inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

// Finds `--data-dir DIR` or `--data-dir=DIR`; the last one given wins, as with most tools.
std::optional<std::string> findDataDirArgument(int argc, const char* const argv[]);

// This process's command line and environment.
DataDirSources dataDirSourcesFromProcess(int argc, const char* const argv[]);

// Picks the folder without touching the disk.
DataDirResult chooseDataDir(const DataDirSources& sources);

// Creates the folder and its parents when missing; the error names the folder and the reason.
std::string createDataDir(const std::filesystem::path& dir);

// chooseDataDir, then createDataDir.
DataDirResult resolveDataDir(const DataDirSources& sources);

}  // namespace bs
