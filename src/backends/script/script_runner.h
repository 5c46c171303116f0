// The game's script language: one command per line, run against the real game through an engine
// host with a fixed clock. ballsort-sim runs scripts headless and prints state dumps; the desktop
// game runs the same scripts in its window for screenshots and timing. scriptLanguage() lists the
// commands (ballsort-sim --help prints it, README.md repeats it).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "platform/math.h"
#include "platform/preference_store.h"

namespace bs::script {

// What a script drives: the simulator's headless host, or the desktop game's window.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // A new run of the application: the old one's engine goes (the store stays), process-wide state
    // starts fresh, scene 0 is built.
    virtual void launch() = 0;
    // The running application's engine; null before the first launch.
    virtual EngineHost* engine() = 0;
    virtual PreferenceStore& store() = 0;
    virtual float frameTime() const = 0;
    virtual void frames(int count) = 0;
    virtual void dump(std::ostream& out) {}
    // Commands of the host's own (the simulator's scripted services): true when `words` named one,
    // with `ok` false and `error` set when its line is bad.
    virtual bool hostCommand(const std::vector<std::string>& words, std::ostream& out, bool& ok, std::string& error) {
        return false;
    }
};

// Every command with its arguments, one or two lines each, for help texts.
const char* scriptLanguage();

// The longest stretch one `advance` or `frames` line may run: a day of game time.
inline constexpr float kMaxAdvanceSeconds = 86400;
inline constexpr int kMaxFrames = 86400 * 60;

// The largest script file read (scripts are a few kilobytes) and the longest line of any script,
// standard input included: a runaway script is one error line, not all of the memory.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 64u << 10;

// The text of the script file at `path`: a regular file or a pipe (a shell's <(...)) of at most
// kMaxScriptBytes, without the byte-order mark an editor may have put at its start. False with
// `error` saying why not ("no such file", "is a folder, not a file", "is a character device, not a
// regular file", ...).
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host) : host_(host) {}

    // Runs the script; a bad line, or one longer than kMaxScriptLineBytes, stops it with a message
    // naming the line. A byte-order mark before the first line is skipped. Returns the exit status.
    int run(std::istream& script, std::ostream& out, std::ostream& err);
    // One command; false with `error` set when the line is bad.
    bool execute(const std::string& line, std::ostream& out, std::string& error);

private:
    EngineHost& engine() { return *host_.engine(); }
    void advance(float seconds);
    bool tapBucket(const std::string& which, std::string& error);
    bool bucketPoint(const std::string& which, Vec2& point, std::string& name, std::string& error,
                     const std::string& cmd);
    bool pressButton(const std::string& name, std::string& error);
    bool callOperation(const std::string& target, std::string& error);

    ScriptHost& host_;
};

}  // namespace bs::script
