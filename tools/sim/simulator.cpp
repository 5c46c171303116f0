#include "simulator.h"

#include <charconv>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "app/fresh_run.h"
#include "app/game_manager.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "bucket_tap.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "platform/analytics.h"
#include "state_dump.h"

namespace bs::sim {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

GameManager* controllerOf(Engine& engine) {
    SceneObject* o = engine.scene().find("GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}

}  // namespace

Simulator::Simulator(SimOptions options, PreferenceStore& store) : options_(std::move(options)), store_(store) {}

Simulator::~Simulator() = default;

void Simulator::stashRecords() {
    if (!host_) return;
    const auto played = host_->takePulses();
    haptics_.insert(haptics_.end(), played.begin(), played.end());
    auto events = host_->analytics().take();
    analytics_.insert(analytics_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void Simulator::launch() {
    // The old application ends first: its engine goes, the store stays.
    stashRecords();
    host_.reset();
    startFreshRun();
    host_ = std::make_unique<HeadlessHost>(options_.fps, &store_);
    EngineHost& engine = host_->engine();
    engine.setScreenSize(options_.width, options_.height);
    if (options_.seed) engine.random().setSeed(*options_.seed);
    content::GameSetup setup;
    if (!options_.levelsDir.empty()) setup.levelsDir = options_.levelsDir;
    content::installGame(engine, setup);
    engine.launch(options_.scene);
}

int Simulator::run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::string error;
        if (!execute(line, out, error)) {
            err << "ballsort-sim: line " << number << ": " << error << " (\"" << line << "\")" << std::endl;
            return 2;
        }
    }
    return 0;
}

bool Simulator::execute(const std::string& line, std::ostream& out, std::string& error) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    const auto arity = [&](size_t n) {
        if (w.size() == n + 1) return true;
        error = cmd + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };

    if (cmd == "pref") {
        int32_t value = 0;
        if (!arity(2)) return false;
        if (!parseNumber(w[2], value)) {
            error = "pref: " + w[2] + " is not a 32-bit integer";
            return false;
        }
        store_.write(w[1], value);
        return true;
    }
    if (cmd == "launch" || cmd == "restart-app") {
        if (!arity(0)) return false;
        launch();
        return true;
    }
    if (cmd == "dump") {
        if (!arity(0)) return false;
        stashRecords();
        SinceLastDump since{log().take(), std::exchange(haptics_, {}), std::exchange(analytics_, {})};
        out << stateDump(host_ ? &host_->engine() : nullptr, store_, since).dump() << std::endl;
        return true;
    }

    const bool known = cmd == "advance" || cmd == "frames" || cmd == "tap" || cmd == "tap-at" || cmd == "press" ||
                       cmd == "call" || cmd == "key" || cmd == "where";
    if (!known) {
        error = "unknown command " + cmd;
        return false;
    }
    if (!host_) {
        error = cmd + " needs a running application: launch first";
        return false;
    }

    if (cmd == "advance") {
        float seconds = 0;
        if (!arity(1)) return false;
        if (!parseNumber(w[1], seconds) || !(seconds >= 0)) {
            error = "advance: " + w[1] + " is not a number of seconds";
            return false;
        }
        host_->advance(seconds);
        return true;
    }
    if (cmd == "frames") {
        int count = 0;
        if (!arity(1)) return false;
        if (!parseNumber(w[1], count) || count < 0) {
            error = "frames: " + w[1] + " is not a frame count";
            return false;
        }
        host_->frames(count);
        return true;
    }
    if (cmd == "tap") return arity(1) && tapBucket(w[1], error);
    if (cmd == "where") {
        // The point `tap` would press, for drivers of a real window of the same shape.
        Vec2 point;
        std::string name;
        if (!arity(1) || !bucketPoint(w[1], point, name, error, "where")) return false;
        const EngineHost& engine = host_->engine();
        out << "{\"bucket\":\"" << name << "\",\"x\":" << point.x << ",\"y\":" << point.y
            << ",\"width\":" << engine.screenWidth() << ",\"height\":" << engine.screenHeight() << "}" << std::endl;
        return true;
    }
    if (cmd == "tap-at") {
        float x = 0, y = 0;
        if (!arity(2)) return false;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y)) {
            error = "tap-at: the point must be two numbers";
            return false;
        }
        host_->tapAt(x, y);
        host_->frames(1);
        return true;
    }
    if (cmd == "press") return arity(1) && pressButton(w[1], error);
    if (cmd == "call") return arity(1) && callOperation(w[1], error);
    // key
    if (!arity(1)) return false;
    host_->key(w[1]);
    return true;
}

bool Simulator::tapBucket(const std::string& which, std::string& error) {
    Vec2 point;
    std::string name;
    if (!bucketPoint(which, point, name, error, "tap")) return false;
    host_->engine().pressPointer(point.x, point.y);
    host_->frames(1);
    return true;
}

bool Simulator::bucketPoint(const std::string& which, Vec2& point, std::string& name, std::string& error,
                            const std::string& cmd) {
    EngineHost& engine = host_->engine();
    GameManager* gm = controllerOf(engine);
    LevelManager* level = gm ? gm->levelManager() : nullptr;
    Bucket* target = nullptr;
    if (!which.empty() && which[0] == '#') {
        size_t index = 0;
        if (!parseNumber(which.substr(1), index)) {
            error = cmd + ": " + which + " is not #K";
            return false;
        }
        if (!level || index >= level->buckets.size()) {
            error = cmd + ": the level has no bucket " + which;
            return false;
        }
        target = level->buckets[index].get();
    } else {
        if (level)
            for (const Ref<Bucket>& b : level->buckets)
                if (b && b->n() == which) {
                    target = b.get();
                    break;
                }
        if (!target)
            if (SceneObject* o = engine.scene().find(which)) target = o->getComponent<Bucket>();
    }
    if (!target) {
        error = cmd + ": no bucket " + which;
        return false;
    }
    const auto found = bucketTapPoint(engine, *target);
    if (!found) {
        error = cmd + ": no point of the screen reaches bucket " + target->n();
        return false;
    }
    point = *found;
    name = target->n();
    return true;
}

bool Simulator::pressButton(const std::string& name, std::string& error) {
    EngineHost& engine = host_->engine();
    SceneObject* o = engine.scene().find(name);
    Rect r;
    if (!o || !o->getComponent<Button>() || !uiScreenRect(*o, engine.screenWidth(), engine.screenHeight(), r)) {
        error = "press: no active UI button on an object named " + name;
        return false;
    }
    engine.pressPointer(r.x + r.w / 2, r.y + r.h / 2);
    host_->frames(1);
    return true;
}

bool Simulator::callOperation(const std::string& target, std::string& error) {
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
        error = "call: expected OBJ.OP";
        return false;
    }
    const std::string name = target.substr(0, dot), op = target.substr(dot + 1);
    SceneObject* o = host_->engine().scene().findIncludingInactive(name);
    if (!o) {
        error = "call: no object named " + name;
        return false;
    }
    for (const auto& c : o->components())
        if (c->hasOperation(op)) {
            c->callOperation(op);
            return true;
        }
    error = "call: " + name + " has no public operation " + op;
    return false;
}

}  // namespace bs::sim
