// Data folder precedence: --data-dir, then BALLSORT_DATA_DIR, then $XDG_DATA_HOME/ballsort, then
// ~/.local/share/ballsort.
#include "backends/native/data_dir.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace bs {
namespace {

constexpr std::string_view kFlag = "--data-dir";

// The text is copied into a string because getenv's pointer may stop being valid when the
// environment changes.
std::optional<std::string> nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// An empty string counts as unset here too, since a DataDirSources can be filled by other means
// than nonEmptyEnv.
bool isSet(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

}  // namespace

// Each match overwrites `found`, so `--data-dir a --data-dir=b` gives "b". No flag gives nullopt,
// while a flag without a folder gives an empty string; chooseDataDir tells the two apart.
std::optional<std::string> findDataDirArgument(int argc, const char* const argv[]) {
    std::optional<std::string> found;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kFlag) {
            // A trailing flag with nothing after it is a mistake the player should hear about,
            // not a silent fall back to the usual folder.
            found = i + 1 < argc ? std::string(argv[++i]) : std::string();
        } else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
            // The flag is 10 characters long, so `--data-dir=/tmp/x` has its '=' at index 10 and
            // the folder from index 11. `--data-dirs` fails the '=' test and is skipped.
            found = std::string(arg.substr(kFlag.size() + 1));
        }
    }
    return found;
}

DataDirSources dataDirSourcesFromProcess(int argc, const char* const argv[]) {
    return DataDirSources{
        .commandLine = findDataDirArgument(argc, argv),
        .ballsortDataDir = nonEmptyEnv("BALLSORT_DATA_DIR"),
        .xdgDataHome = nonEmptyEnv("XDG_DATA_HOME"),
        .home = nonEmptyEnv("HOME"),
    };
}

DataDirResult chooseDataDir(const DataDirSources& sources) {
    // A flag that was given decides alone: when its folder is missing the result is an error, even
    // if the environment names a usable one.
    if (sources.commandLine) {
        if (sources.commandLine->empty()) return {{}, "--data-dir needs a folder after it"};
        return {*sources.commandLine, {}};
    }
    if (isSet(sources.ballsortDataDir)) return {*sources.ballsortDataDir, {}};
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (isSet(sources.xdgDataHome) && std::filesystem::path(*sources.xdgDataHome).is_absolute()) {
        return {std::filesystem::path(*sources.xdgDataHome) / "ballsort", {}};
    }
    if (isSet(sources.home)) return {std::filesystem::path(*sources.home) / ".local" / "share" / "ballsort", {}};
    return {{}, "cannot tell where to keep saved progress: HOME is not set (pass --data-dir DIR or set "
                "BALLSORT_DATA_DIR)"};
}

std::string createDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // A folder that already exists is no error, so this can run at each start.
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create data folder " + dir.string() + ": " + ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "data folder " + dir.string() + " is not a folder";
    return {};
}

DataDirResult resolveDataDir(const DataDirSources& sources) {
    DataDirResult result = chooseDataDir(sources);
    // Creating is skipped after a failed choice, as `dir` is then empty and the assignment would
    // replace the reason.
    if (result.ok()) result.error = createDataDir(result.dir);
    return result;
}

}  // namespace bs
