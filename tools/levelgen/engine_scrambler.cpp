#include "engine_scrambler.h"

#include <charconv>
#include <string>
#include <string_view>

#include "backends/headless/headless_host.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "board/level_records.h"
#include "board_geometry.h"
#include "content/asset_registration.h"
#include "content/board_templates.h"
#include "platform/engine.h"

namespace bs::levelgen {

namespace {

// k of "Ball_k", or -1.
int ballNumber(const std::string& name) {
    constexpr std::string_view prefix = "Ball_";
    if (name.rfind(prefix, 0) != 0) return -1;
    int k = -1;
    const char* end = name.data() + name.size();
    const auto [at, ec] = std::from_chars(name.data() + prefix.size(), end, k);
    return ec == std::errc() && at == end ? k : -1;
}

// The board lives for one scramble; destroying it also drops every ball the scrambler made.
class Board {
public:
    Board(Scene& scene, const std::vector<bool>& blank) : scene_(scene), root_(scene.createObject("LevelgenBoard")) {
        LevelManager& lm = root_.addComponent<LevelManager>();
        lm_ = &lm;
        const std::vector<Vec3> positions = bucketPositions(int(blank.size()));
        for (std::size_t b = 0; b < blank.size(); ++b) {
            SceneObject* o = scene.instantiate("Bucket");
            Bucket* bucket = o ? o->getComponent<Bucket>() : nullptr;
            if (!bucket) return;  // complete() tells
            o->setParent(&root_, false);
            LevelBucket record;
            record.name = "Bucket_" + std::to_string(b);
            record.isBlank = blank[b];
            record.bucket_id = int32_t(b);
            record.position = positions[b];
            bucket->InstantiateBucket(record, lm);
        }
    }
    ~Board() { scene_.destroy(&root_); }

    LevelManager& lm() { return *lm_; }
    bool complete(std::size_t buckets) const { return lm_->buckets.size() == buckets; }

    // The balls as they stand, or an error naming what is not as the game leaves it.
    std::string read(std::vector<ScrambledStack>& stacks) const {
        stacks.clear();
        for (const Ref<Bucket>& ref : lm_->buckets) {
            const Bucket* bucket = ref.get();
            if (!bucket) return "a bucket of the board is gone";
            ScrambledStack& stack = stacks.emplace_back();
            for (const Ref<Ball>& r : bucket->balls) {
                const Ball* ball = r.get();
                if (!ball) return bucket->n() + " holds a ball that is gone";
                const int k = ballNumber(ball->object().name());
                if (k < 0) return bucket->n() + " holds a ball named '" + ball->object().name() + "'";
                stack.push_back({int(ball->color), k});
            }
        }
        return {};
    }

private:
    Scene& scene_;
    SceneObject& root_;
    LevelManager* lm_ = nullptr;
};

// What the scrambler leaves when it finished: blank buckets empty, every other one full. It stops
// with an error line in the log otherwise; that log is shared by all threads, so the board says it.
std::string shapeError(const std::vector<ScrambledStack>& stacks, const std::vector<bool>& blank, const char* after) {
    for (std::size_t b = 0; b < stacks.size(); ++b) {
        const std::size_t want = blank[b] ? 0 : 4;
        if (stacks[b].size() != want) {
            return std::string("the game's ") + after + " left Bucket_" + std::to_string(b) + " with " +
                   std::to_string(stacks[b].size()) + " balls, not " + std::to_string(want) + " (its reason is in the log)";
        }
    }
    return {};
}

}  // namespace

EngineScrambler::EngineScrambler() : host_(std::make_unique<HeadlessHost>()) {
    EngineHost& engine = host_->engine();
    // The balls take their colour materials as they are made; meshes are not needed, nothing draws.
    content::registerMaterials(engine.resources());
    engine.setSceneBuilder(0, [](Scene& scene) { content::registerBoardTemplates(scene); });
    engine.launch();
}

EngineScrambler::~EngineScrambler() = default;

ScrambleResult EngineScrambler::scramble(const std::vector<bool>& blank, std::uint64_t seed, int shakeMoves) {
    ScrambleResult result;
    EngineHost& engine = host_->engine();
    if (std::string why = scrambleRefusal(blank, shakeMoves); !why.empty()) {
        result.error = std::move(why);
        return result;
    }
    {
        Board board(engine.scene(), blank);
        if (!board.complete(blank.size())) {
            result.error = "the \"Bucket\" template makes no bucket";
        } else {
            engine.random().setSeed(seed);
            board.lm().ReCreateLevel();
            result.error = board.read(result.stacks);
            if (result.error.empty()) result.error = shapeError(result.stacks, blank, "ReCreateLevel");
        }
        if (result.error.empty()) {
            for (std::size_t b = 0; b < blank.size(); ++b) {
                if (!blank[b]) result.freshColours.push_back(result.stacks[b].front().color);
            }
            board.lm().ShakeLevel(shakeMoves);
            result.error = board.read(result.stacks);
            if (result.error.empty()) result.error = shapeError(result.stacks, blank, "ShakeLevel");
        }
    }
    // One frame reclaims the destroyed board and drops the balls' pending invocations.
    host_->frames(1);
    if (!result.ok()) {
        result.stacks.clear();
        result.freshColours.clear();
    }
    return result;
}

}  // namespace bs::levelgen
