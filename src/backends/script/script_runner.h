// The game's script language: one command per line, run against the real game through an engine
// host with a fixed clock. ballsort-sim runs scripts headless and prints state dumps; the desktop
// game runs the same scripts in its window for screenshots and timing.
//
//     pref KEY VALUE   write a preference value (also before launch)
//     launch           start the application: process-wide state fresh, scene 0 loads
//     restart-app      end the application (the store stays) and launch again
//     advance S        run frames until S more seconds of game time have passed
//     frames N         run N frames
//     tap B            press at a screen point of bucket B's collider (B: object name, or #K for the
//                      K-th bucket of the level's list), through the real input path; runs one frame
//     tap-at X Y       press the pointer at screen point X, Y; runs one frame
//     where B          print the screen point `tap B` would press, as one line of JSON
//     press NAME       press the UI button on the object named NAME; runs one frame
//     call OBJ.OP      run public operation OP of the component on object OBJ
//     key K            key K goes down this frame and up the next
//     dump             print the host's state dump (one line of JSON, flushed); nothing where the
//                      host has none
//     # ...            comment
#pragma once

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

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host) : host_(host) {}

    // Runs the script; a bad line stops it with a message naming the line. Returns the exit status.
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
