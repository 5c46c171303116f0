// The level scrambler: a solved board in a colour order drawn from the seeded source, random legal
// moves that never undo the previous one, a closing pass that leaves the authored shape, and
// refusals that leave the board as it was.
#include <numeric>
#include <regex>

#include "game_test_support.h"

namespace bs::test {
namespace {

using Stacks = std::vector<std::vector<int32_t>>;

// Twelve full buckets and two blank ones: the largest board the scrambler accepts.
Stacks largestBoard() {
    // Buckets 0 to 11 hold colours 1 to 12 and the blank ones sit last, at 12 and 13; the index
    // checks below rely on that.
    Stacks s;
    for (int32_t c = 1; c <= 12; ++c) s.push_back({c, c, c, c});
    s.push_back({});
    s.push_back({});
    return s;
}

// The colour order as the procedure defines it: two passes of an insertion sort whose comparison
// is a draw.
std::string referenceOrderLine(uint64_t seed) {
    Random random(seed);
    // The order holds the numbers 0 to 11, so a rebuilt board's colours start at 0, while the
    // authored stacks above start at 1.
    std::vector<int32_t> order(12);
    std::iota(order.begin(), order.end(), 0);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t p = 1; p < order.size(); ++p) {
            const int32_t t = order[p];
            int q = int(p) - 1;
            // A draw of 0 gives 1 and ends the shifting; a draw of 1 or more gives a negative
            // number and shifts one place further. The bound is tested first, so no draw is spent
            // once q is -1. An extra draw there would put every later one out of step with the
            // game's sequence.
            while (q >= 0 && 1 - 2 * random.range(0, 10) < 0) {
                order[size_t(q + 1)] = order[size_t(q)];
                --q;
            }
            order[size_t(q + 1)] = t;
        }
    std::string line;
    for (int32_t c : order) line += std::to_string(c) + " ";
    return line;
}

std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    // Taking the lines empties the log, so each call returns only what was logged since the last
    // one.
    for (const LogLine& l : log().take())
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

class Scrambler : public ::testing::Test {
protected:
    // The records must be declared before the run: members are built in declaration order, and the
    // run's constructor reads the records through the pointer it is given.
    explicit Scrambler(const LevelItem& level = makeLevel(largestBoard()))
        : records(containersWith(level)), run(playedStore(0), kFixtureLevels, &records) {
        // Drops what the start of the game logged, so that the first line a test sees comes from
        // its own call.
        log().take();
    }
    LevelManager& lm() { return *run.level(); }
    size_t count() { return lm().buckets.size(); }
    // Holds ball addresses, not colours, so a ball swapped for another of the same colour still
    // shows as a change.
    std::vector<std::vector<const Ball*>> snapshot() {
        std::vector<std::vector<const Ball*>> out;
        for (const auto& b : lm().buckets) {
            out.emplace_back();
            for (const auto& ball : b->balls) out.back().push_back(ball.get());
        }
        return out;
    }
    std::vector<std::string> recreate(uint64_t seed) {
        // The seed is set right before the rebuild, so the first draw belongs to the colour order,
        // as it does in referenceOrderLine.
        run.engine().random().setSeed(seed);
        lm().ReCreateLevel();
        return infoLines();
    }

    LevelContainers records;
    GameRun run;
};

TEST_F(Scrambler, ReCreateLevelBuildsASolvedBoardInTheSeededColourOrder) {
    const auto lines = recreate(7);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Re create level");
    EXPECT_EQ(lines[1], referenceOrderLine(7));
    std::istringstream order(lines[1]);
    std::vector<int32_t> colours{std::istream_iterator<int32_t>(order), {}};
    ASSERT_EQ(colours.size(), 12u);

    // The two heading lines are skipped. After them come four lines for each full bucket, 48 in
    // all, so the walk must end at 50.
    size_t nonBlank = 0, line = 2;
    for (size_t i = 0; i < count(); ++i) {
        const Bucket& b = *lm().buckets[i];
        EXPECT_EQ(b.isBlank, i >= 12);
        EXPECT_EQ(b.isEmpty, i >= 12);
        // Every full bucket here has a single colour, yet a rebuilt board must not count its
        // buckets as done.
        EXPECT_FALSE(b.isDone);
        if (i >= 12) {
            EXPECT_TRUE(b.balls.empty());
            continue;
        }
        const int32_t c = colours[nonBlank++];
        ASSERT_EQ(b.balls.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            const Ball& ball = *b.balls[k];
            // Balls are listed bottom first, while slot points count from the top: k = 0 is Ball_3
            // on points[3], and k = 3 is Ball_0 on points[0].
            const int made = int(3 - k);  // built top first, then reversed
            EXPECT_EQ(ball.object().name(), "Ball_" + std::to_string(made));
            EXPECT_EQ(ball.color, c);
            EXPECT_EQ(ball.bucket_id, b.bucket_id);
            EXPECT_EQ(ball.bucket.get(), &b.object());
            EXPECT_EQ(ball.gm.get(), &run.gm());
            EXPECT_EQ(ball.object().parent(), b.ball_container.get());
            EXPECT_NEAR(length(ball.object().localPosition() - b.points[size_t(made)]->localPosition()), 0, 1e-6f);
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lines.at(line++), "color:" + std::to_string(c));
    }
    EXPECT_EQ(line, lines.size());
}

TEST_F(Scrambler, ReCreateLevelDestroysTheOldBallsAtOnce) {
    // The reference tests false once its ball is gone. No frame runs between the rebuild and the
    // check, so a removal put off to a later frame would fail here.
    const Ref<Ball> old = lm().buckets[0]->balls[0];
    lm().ReCreateLevel();
    EXPECT_FALSE(old);
}

TEST_F(Scrambler, ShakeLevelZeroChangesNothing) {
    recreate(3);
    const auto before = snapshot();
    lm().ShakeLevel(0);
    EXPECT_EQ(snapshot(), before);
    // Even with no random moves the closing pass runs and reports the number of balls in each
    // blank bucket, here 0 for both.
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"Bucket : Bucket_12 : 0", "Bucket : Bucket_13 : 0"}));
}

TEST_F(Scrambler, ShakenBoardHasTheAuthoredShapeAndMovesNeverUndoThemselves) {
    for (const int moves : {1, 7, 60, 300}) {
        recreate(uint64_t(moves));
        // Remembers which bucket object each ball was built in, to compare after the shake.
        std::map<const Ball*, const SceneObject*> builtIn;
        for (const auto& b : lm().buckets)
            for (const auto& ball : b->balls) builtIn[ball.get()] = ball->bucket.get();

        lm().ShakeLevel(moves);
        const auto lines = infoLines();
        std::map<int32_t, int> perColour;
        for (const auto& ref : lm().buckets) {
            const Bucket& b = *ref;
            // The closing pass has to empty the blank buckets again and fill the others back to
            // four, whatever the random moves left behind.
            EXPECT_EQ(b.balls.size(), b.isBlank ? 0u : 4u) << moves;
            EXPECT_FALSE(b.isDone);
            for (size_t k = 0; k < b.balls.size(); ++k) {
                const Ball& ball = *b.balls[k];
                ++perColour[ball.color];
                EXPECT_EQ(ball.bucket.get(), builtIn.at(&ball));  // only bucket_id follows the moves
                EXPECT_EQ(ball.bucket_id, b.bucket_id);
                EXPECT_EQ(ball.object().parent(), b.ball_container.get());
                EXPECT_NEAR(length(ball.object().localPosition() - b.points[3 - k]->localPosition()), 0, 1e-6f);
            }
        }
        for (const auto& [colour, n] : perColour) EXPECT_EQ(n, 4) << colour;

        // Random moves and closing moves are told apart by their log lines: "pick... push:..."
        // names the source and target of a random move, and "push done !" marks a closing one.
        const std::regex pick("pick(\\S+) push:(\\S+)");
        std::vector<std::pair<std::string, std::string>> random;
        size_t stranded = 0, closed = 0;
        for (const std::string& l : lines) {
            std::smatch m;
            if (std::regex_match(l, m, pick)) random.emplace_back(m[1], m[2]);
            // Adds the count at the end of the line: "Bucket : Bucket_12 : 3" would add 3.
            if (l.rfind("Bucket : ", 0) == 0) stranded += std::stoul(l.substr(l.rfind(' ') + 1));
            if (l == "push done !") ++closed;
        }
        ASSERT_EQ(random.size(), size_t(moves));
        for (size_t i = 0; i < random.size(); ++i) {
            EXPECT_NE(random[i].first, random[i].second);
            if (i > 0) {
                // A move may not take from the bucket the previous move pushed to, so the ball
                // just moved cannot go straight back.
                EXPECT_NE(random[i].first, random[i - 1].second) << "move " << i;
            }
        }
        // Each ball found in a blank bucket costs exactly one closing push.
        EXPECT_EQ(closed, stranded);
        EXPECT_TRUE(run.errors().empty());
    }
}

// One board, the call that must be refused on it, and a piece of the error line expected.
struct Refusal {
    const char* name;
    Stacks stacks;
    std::function<void(LevelManager&)> act;
    const char* says;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

Stacks withBuckets(int full, int blank) {
    Stacks s;
    // Colours wrap after 12, so a thirteenth bucket gets colour 1 again and its colour stays in
    // range; only the number of buckets is too high.
    for (int i = 0; i < full; ++i) s.push_back({1 + i % 12, 1 + i % 12, 1 + i % 12, 1 + i % 12});
    for (int i = 0; i < blank; ++i) s.push_back({});
    return s;
}

const Refusal kRefusals[] = {
    {"ThirteenColours", withBuckets(13, 1), [](LevelManager& lm) { lm.ReCreateLevel(); }, "13 buckets"},
    {"NoBlankBucket", withBuckets(3, 0), [](LevelManager& lm) { lm.ShakeLevel(5); }, "no blank bucket"},
    {"OneFullBucket", withBuckets(1, 2), [](LevelManager& lm) { lm.ShakeLevel(5); }, "at least two"},
    {"SlotPointMissingForReCreate", withBuckets(3, 1),
     [](LevelManager& lm) {
         // Done on the running board, after it was built with all its points; what goes is
         // points[3], the place of the bottom ball.
         lm.buckets[1]->points.pop_back();
         lm.ReCreateLevel();
     },
     "four slot points"},
    {"SlotPointMissingForShake", withBuckets(3, 1),
     [](LevelManager& lm) {
         lm.buckets[2]->points.pop_back();
         lm.ShakeLevel(4);
     },
     "four slot points"},
};

class ScramblerRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ScramblerRefusal, LeavesTheBoardAsItWas) {
    const Refusal& r = GetParam();
    const LevelContainers records = containersWith(makeLevel(r.stacks));
    GameRun run(playedStore(0), kFixtureLevels, &records);
    LevelManager& lm = *run.level();
    std::vector<std::vector<Ball*>> before;
    for (const auto& b : lm.buckets) {
        before.emplace_back();
        for (const auto& ball : b->balls) before.back().push_back(ball.get());
    }
    log().take();
    r.act(lm);
    const auto lines = log().take();
    // Lines of every level count here, so a refused rebuild must stop before it logs "Re create
    // level".
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(r.says), std::string::npos) << lines[0].text;
    for (size_t i = 0; i < lm.buckets.size(); ++i) {
        std::vector<Ball*> now;
        // Comparing addresses also catches a board that was torn down and rebuilt with equal
        // colours.
        for (const auto& ball : lm.buckets[i]->balls) now.push_back(ball.get());
        EXPECT_EQ(now, before[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Preconditions, ScramblerRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Two non-blank buckets but only four balls: the random moves can gather every ball in the
// previous target, and no source is left to draw. The shake must stop, not spin.
TEST(ScramblerEdge, BoardWithoutASourceStopsInsteadOfLooping) {
    LevelItem level = makeLevel({{1, 1, 1, 1}, {}, {}});
    // makeLevel marks every empty stack blank. Clearing the mark gives two non-blank buckets and
    // one blank, enough to pass the checks made before a shake.
    level.buckets[1].isBlank = false;
    const LevelContainers records = containersWith(level);
    GameRun run(playedStore(0), kFixtureLevels, &records);
    int stopped = 0;
    // The board is not rebuilt between seeds, so each shake starts from where the last one left
    // the balls.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        log().take();
        run.engine().random().setSeed(seed);
        run.level()->ShakeLevel(200);
        const auto errors = run.errors();
        EXPECT_LE(errors.size(), 1u);
        stopped += int(errors.size());
        size_t balls = 0;
        for (const auto& b : run.level()->buckets) {
            // A shake that stops early may leave the balls in any bucket, but it must not lose
            // one, copy one or overfill a bucket.
            EXPECT_LE(b->balls.size(), 4u);
            balls += b->balls.size();
        }
        EXPECT_EQ(balls, 4u);
    }
    EXPECT_GT(stopped, 0);  // the stop is really reached
}

}  // namespace
}  // namespace bs::test
