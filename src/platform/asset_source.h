// Where the game's data files come from: a folder on the desktop, data built into the program or its
// bundle in the browser, files in memory in tests. The backend provides one to the engine's resources;
// game code reads through it and never opens a file itself.
#pragma once

#include <optional>
#include <string>

namespace bs {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The bytes of asset `name` (a relative path such as "levels/container_1.json"); when it cannot
    // be read, nothing, with `error` saying why in a few words ("no such file", "is a folder", ...).
    virtual std::optional<std::string> read(const std::string& name, std::string& error) const = 0;
    // Where asset `name` is read from, for messages: a file's path for a folder; the name itself
    // where the data has no place of its own (built into the program, in memory).
    virtual std::string locate(const std::string& name) const { return name; }
};

}  // namespace bs
