/*
 * Runs a line-based script against a game host, turning each line into preference writes,
 * launches, frames, input events or queries. run reads bounded lines and hands them to execute,
 * which splits them into words and dispatches on the first. The first failing line stops the
 * script with its number and reason on the error stream. Commands that act on the scene need a
 * launched engine, and those that address the level's buckets usually need a frame to have run as
 * well, since the board is built then.
 */
#include "backends/script/script_runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/game_manager.h"
#include "backends/common/regular_file.h"
#include "backends/script/bucket_tap.h"
#include "backends/script/game_view.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "engine/host_event.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace bs::script {

namespace {

// Splits on whitespace with no quoting, so an argument such as an object name cannot contain a
// space. A blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole text must be the number: "12x", "+5" and an empty string are refused. For a float,
// from_chars also accepts "inf" and "nan", so callers check the range or finiteness themselves.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Script words and lines as error messages repeat them: a runaway line is cut to its start.
std::string shown(const std::string& text, size_t keep = 40) {
    if (text.size() <= keep) return text;
    return text.substr(0, keep) + "... (" + std::to_string(text.size()) + " characters)";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of at most `limit` bytes, without its newline, into `line`; false at the end of the
// input. `tooLong` when the line goes on past the limit: the rest of it is left unread.
bool readLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reading from the buffer directly lets the length be checked byte by byte, so a huge line is
    // never held in memory. The stream's own eof and fail flags are not updated by this.
    std::streambuf* buffer = in.rdbuf();
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
        // Checked only when another byte that is not a newline has arrived, so a line of exactly
        // the limit passes: with a limit of 4, "abcd" is accepted and "abcde" is too long.
        if (line.size() == limit) {
            tooLong = true;
            return true;
        }
        line.push_back(char(c));
    }
    return true;
}

}  // namespace

const char* scriptLanguage() {
    return "  pref KEY VALUE   write a preference value (also before launch)\n"
           "  launch           start the application: process-wide state fresh, scene 0 loads (it is\n"
           "                   built on the first frame: run a frame before tapping)\n"
           "  restart-app      end the application (the store stays) and launch again\n"
           "  advance S        run frames until S more seconds of game time have passed (0 to 86400)\n"
           "  frames N         run N frames (0 to 5184000)\n"
           "  tap B            press at a screen point of bucket B's collider (B: object name, or #K for\n"
           "                   the K-th bucket of the level's list), through the real input path; runs\n"
           "                   one frame\n"
           "  tap-at X Y       press the pointer at screen point X, Y; runs one frame\n"
           "  where B          print the screen point `tap B` would press, as one line of JSON\n"
           "  press NAME       press the UI button on the object named NAME; runs one frame\n"
           "  call OBJ.OP      run public operation OP of the component on object OBJ\n"
           "  key K            key K goes down this frame and up the next\n"
           "  dump             print the state dump (one line of JSON, flushed)\n"
           "  # ...            comment\n";
}

void ScriptRunner::advance(float seconds) {
    // Whole frames; a hair of tolerance so 0.55 s at 60 per second is 33 frames, not 34.
    const double frameTime = double(host_.frameTime());
    // At 60 frames per second, 0.01 s is 0.6 of a frame and rounds up to one, while 0 s gives
    // ceil(-0.0001), which is no frames.
    host_.frames(int(std::ceil(double(seconds) / frameTime - 1e-4)));
}

// On failure `text` is left as it was and `error` holds the reason.
bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    FileRead file = readFileOrPipe(path, kMaxScriptBytes);
    if (!file.ok()) {
        error = file.problem;
        return false;
    }
    text = std::move(file.text);
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return true;
}

// Returns 0 when the input ends and 2 at the first bad line; the lines after it are not run, but
// the effects of those before it remain. Blank and comment lines count in the numbering.
int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    bool tooLong = false;
    for (int number = 1; readLine(script, line, kMaxScriptLineBytes, tooLong); ++number) {
        if (tooLong) {
            err << "ballsort-sim: line " << number << ": longer than the limit of " << kMaxScriptLineBytes
                << " bytes for a script line (\"" << line.substr(0, 40) << "...\")" << std::endl;
            return 2;
        }
        // The mark is dropped here too because the stream need not come from readScriptFile. Left
        // in place, it would become part of the first command word.
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        std::string error;
        if (!execute(line, out, error)) {
            err << "ballsort-sim: line " << number << ": " << error << " (\"" << shown(line, 80) << "\")" << std::endl;
            return 2;
        }
    }
    return 0;
}

// The order of the checks matters: commands that work without an engine come first, then the
// host's own, then the test for unknown words, and only then the demand for a running application.
bool ScriptRunner::execute(const std::string& line, std::ostream& out, std::string& error) {
    const std::vector<std::string> w = words(line);
    // Only a first word starting with # makes a comment; later in the line it is an ordinary
    // argument, as in `tap #2`.
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    // Counts the words after the command, so arity(2) wants three words in all. It fills in
    // `error` itself, and callers just return false.
    const auto arity = [&](size_t n) {
        if (w.size() == n + 1) return true;
        error = shown(cmd) + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };

    if (cmd == "pref") {
        int32_t value = 0;
        if (!arity(2)) return false;
        if (!parseNumber(w[2], value)) {
            error = "pref: " + shown(w[2]) + " is not a 32-bit integer";
            return false;
        }
        host_.store().write(w[1], value);
        return true;
    }
    // Both words take the same path here, through host_.launch().
    if (cmd == "launch" || cmd == "restart-app") {
        if (!arity(0)) return false;
        host_.launch();
        return true;
    }
    if (cmd == "dump") {
        if (!arity(0)) return false;
        host_.dump(out);
        return true;
    }

    // A true return means the host took the command, and `ok` then says whether it succeeded. As
    // this comes before the test for known words, a host can also handle a word from that list in
    // its own way.
    if (bool ok = true; host_.hostCommand(w, out, ok, error)) return ok;

    const bool known = cmd == "advance" || cmd == "frames" || cmd == "tap" || cmd == "tap-at" || cmd == "press" ||
                       cmd == "call" || cmd == "key" || cmd == "where";
    // Tested before the engine is, so a misspelt command is reported as unknown even when nothing
    // has been launched.
    if (!known) {
        error = "unknown command " + shown(cmd);
        return false;
    }
    if (!host_.engine()) {
        error = cmd + " needs a running application: launch first";
        return false;
    }

    if (cmd == "advance") {
        float seconds = 0;
        if (!arity(1)) return false;
        // The comparisons are written as negated passes so that NaN, for which every comparison is
        // false, is refused along with values out of range.
        if (!parseNumber(w[1], seconds) || !(seconds >= 0) || !(seconds <= kMaxAdvanceSeconds)) {
            error = "advance: " + shown(w[1]) + " is not a number of seconds from 0 to " +
                    std::to_string(int(kMaxAdvanceSeconds));
            return false;
        }
        advance(seconds);
        return true;
    }
    if (cmd == "frames") {
        int count = 0;
        if (!arity(1)) return false;
        if (!parseNumber(w[1], count) || count < 0 || count > kMaxFrames) {
            error = "frames: " + shown(w[1]) + " is not a frame count from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        host_.frames(count);
        return true;
    }
    if (cmd == "tap") return arity(1) && tapBucket(w[1], error);
    if (cmd == "where") {
        // The point `tap` would press, for drivers of a real window of the same shape.
        Vec2 point;
        std::string name;
        if (!arity(1) || !bucketPoint(w[1], point, name, error, "where")) return false;
        const EngineHost& engine = this->engine();
        out << "{\"bucket\":\"" << name << "\",\"x\":" << point.x << ",\"y\":" << point.y
            << ",\"width\":" << engine.screenWidth() << ",\"height\":" << engine.screenHeight() << "}" << std::endl;
        return true;
    }
    if (cmd == "tap-at") {
        float x = 0, y = 0;
        if (!arity(2)) return false;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y) || !std::isfinite(x) || !std::isfinite(y)) {
            error = "tap-at: the point must be two finite numbers";
            return false;
        }
        // The event is delivered first and the frame run after it, so the press is already waiting
        // when that frame starts.
        deliver(engine(), {HostEvent::Type::PointerDown, x, y, {}});
        host_.frames(1);
        return true;
    }
    if (cmd == "press") return arity(1) && pressButton(w[1], error);
    if (cmd == "call") return arity(1) && callOperation(w[1], error);
    // key
    if (!arity(1)) return false;
    // The release is delivered after the frame and no further frame is run here, so the game sees
    // the key go up only when a later command runs one.
    deliver(engine(), {HostEvent::Type::KeyDown, 0, 0, w[1]});
    host_.frames(1);
    deliver(engine(), {HostEvent::Type::KeyUp, 0, 0, w[1]});
    return true;
}

bool ScriptRunner::tapBucket(const std::string& which, std::string& error) {
    Vec2 point;
    std::string name;
    if (!bucketPoint(which, point, name, error, "tap")) return false;
    deliver(engine(), {HostEvent::Type::PointerDown, point.x, point.y, {}});
    host_.frames(1);
    return true;
}

// Shared by `tap` and `where`, so both give the same point for the same scene; `cmd` only prefixes
// the errors. `point` and `name` are set only on success.
bool ScriptRunner::bucketPoint(const std::string& which, Vec2& point, std::string& name, std::string& error,
                            const std::string& cmd) {
    EngineHost& engine = this->engine();
    LevelManager* level = boardOf(engine);
    Bucket* target = nullptr;
    if (!which.empty() && which[0] == '#') {
        size_t index = 0;
        // The index counts from zero, so #0 is the first bucket. Parsing into an unsigned type
        // refuses "#-1", and a bare "#" fails as well.
        if (!parseNumber(which.substr(1), index)) {
            error = cmd + ": " + shown(which) + " is not #K";
            return false;
        }
        // With no frame run yet, a missing level is expected, so the message says what to add to
        // the script instead of claiming the bucket does not exist.
        if (!level && engine.frame() == 0) {
            error = cmd + ": the level is not built until a frame has run (add `frames 1` after launch)";
            return false;
        }
        if (!level || index >= level->buckets.size()) {
            error = cmd + ": the level has no bucket " + shown(which);
            return false;
        }
        // May be an empty reference, which gives null and is caught by the checks on `target`
        // below.
        target = level->buckets[index].get();
    } else {
        // The level's own list is searched first and its first match wins. The scene-wide search
        // by object name is used only when that finds nothing.
        if (level)
            for (const Ref<Bucket>& b : level->buckets)
                if (b && b->n() == which) {
                    target = b.get();
                    break;
                }
        if (!target)
            if (SceneObject* o = engine.scene().find(which)) target = o->getComponent<Bucket>();
    }
    if (!target && engine.frame() == 0) {
        error = cmd + ": the level is not built until a frame has run (add `frames 1` after launch)";
        return false;
    }
    if (!target) {
        error = cmd + ": no bucket " + shown(which);
        return false;
    }
    // The bucket exists but may still be out of reach: off the screen, behind another collider, or
    // under UI that takes the press.
    const auto found = bucketTapPoint(engine, *target);
    if (!found) {
        error = cmd + ": no point of the screen reaches bucket " + target->n();
        return false;
    }
    point = *found;
    name = target->n();
    return true;
}

bool ScriptRunner::pressButton(const std::string& name, std::string& error) {
    EngineHost& engine = this->engine();
    SceneObject* o = engine.scene().find(name);
    Rect r;
    if (!o || !o->getComponent<Button>() || !uiScreenRect(*o, engine.screenWidth(), engine.screenHeight(), r)) {
        error = "press: no active UI button on an object named " + shown(name);
        return false;
    }
    // Presses the centre of the button's rectangle: x 100 with width 40 gives 120. The event goes
    // through pointer input rather than calling the button, so the game decides what the press
    // hits.
    deliver(engine, {HostEvent::Type::PointerDown, r.x + r.w / 2, r.y + r.h / 2, {}});
    host_.frames(1);
    // A press is a tap: the pointer goes up again, seen with the next frame (a level tile is
    // chosen when its press ends without a drag).
    engine.releasePointer(r.x + r.w / 2, r.y + r.h / 2);
    return true;
}

bool ScriptRunner::callOperation(const std::string& target, std::string& error) {
    // Splitting at the last dot lets an object name contain dots: "A.B.Go" means operation Go on
    // object "A.B". An empty half on either side is refused.
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
        error = "call: expected OBJ.OP";
        return false;
    }
    const std::string name = target.substr(0, dot), op = target.substr(dot + 1);
    // Inactive objects are included, so an operation can be called on something that is not
    // showing.
    SceneObject* o = engine().scene().findIncludingInactive(name);
    if (!o) {
        error = "call: no object named " + shown(name);
        return false;
    }
    for (const auto& c : o->components())
        if (c->hasOperation(op)) {
            // The first component offering the operation gets it. Returning straight after the
            // call means the loop does not touch the component list again, which the operation may
            // have changed. No frame is run.
            c->callOperation(op);
            return true;
        }
    error = "call: " + shown(name) + " has no public operation " + shown(op);
    return false;
}

}  // namespace bs::script
