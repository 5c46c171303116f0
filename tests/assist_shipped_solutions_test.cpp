// The shipped levels' compiled-in shortest solutions: they agree with the level generator's report
// and finish every shipped level; a level start finds its own at once, with no search, and any
// other start (or an entry whose moves fail on the board) goes to the search as before.
#include <fstream>
#include <sstream>

#include "assist/hint_board_rules.h"
#include "assist/move_history.h"
#include "assist/play_assist.h"
#include "assist/shipped_solutions.h"
#include "game_test_support.h"

namespace bs::test {
namespace {

struct ReportRow {
    int32_t solutionLength = -1;
    bool proven = false;
};

// report.csv's rows, its columns found by their names.
std::vector<ReportRow> reportRows() {
    std::ifstream in(std::string(BALLSORT_SHIPPED_LEVELS) + "/report.csv");
    std::string line, field;
    std::getline(in, line);
    std::vector<std::string> header;
    for (std::stringstream s(line); std::getline(s, field, ',');) header.push_back(field);
    std::vector<ReportRow> rows;
    while (std::getline(in, line)) {
        ReportRow row;
        std::stringstream s(line);
        for (size_t column = 0; std::getline(s, field, ','); ++column) {
            if (column >= header.size()) break;
            if (header[column] == "solution_length") row.solutionLength = std::stoi(field);
            if (header[column] == "proven_shortest") row.proven = field == "yes";
        }
        rows.push_back(row);
    }
    return rows;
}

// The shipped containers, read the game's way once for the whole test binary.
const LevelContainers& shippedContainers() {
    static const LevelContainers parsed = [] {
        SlotLayout layout;
        for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = content::slotPoint(entry);
        Resources resources;
        resources.setAssetSource(fixtureAssets(BALLSORT_SHIPPED_LEVELS));
        return LevelLibrary().containers(resources, layout);
    }();
    return parsed;
}

const LevelItem& shippedRecord(int32_t level) {
    return shippedContainers().lists[size_t(level / 150)]->at(size_t(level % 150));
}

// The board of a record, buckets and balls in the record's order.
HintBoard boardOf(const LevelItem& record) {
    HintBoard board;
    for (const LevelBucket& bucket : record.buckets) {
        std::vector<int32_t> colours;
        for (const LevelBucketBall& ball : bucket.balls) colours.push_back(ball.color);
        board.push_back(std::move(colours));
    }
    return board;
}

// A search that answers only when the test says so, and keeps every board it was asked about.
struct HeldHints final : MoveHints {
    std::vector<HintBoard> asked;
    std::vector<std::function<void(const HintSolution&)>> answers;
    void solve(HintBoard board, const GameThread&, std::function<void(const HintSolution&)> done) override {
        asked.push_back(std::move(board));
        answers.push_back(std::move(done));
    }
};

// The game on `level` of `records`, the held search as its hint service and `table` as the
// solutions the play screen trusts, past its first frame.
struct AssistRun {
    AssistRun(int32_t level, const LevelContainers& records, std::span<const ShippedSolution> table = shippedSolutions()) {
        log().take();
        for (const auto& [key, value] : playedStore(level)) store.write(key, value);
        host = std::make_unique<HeadlessHost>(60, &store);
        host->engine().services().provide<MoveHints>(hints);
        GameBoot boot;
        boot.assets = fixtureAssets(BALLSORT_SHIPPED_LEVELS);
        boot.records = &records;
        bootGame(host->engine(), boot);
        assist().shipped = table;  // the scene is built; its first update is the next frame
        host->frames(1);
    }
    PlayAssist& assist() { return *host->engine().scene().find("PlayAssist")->getComponent<PlayAssist>(); }
    MoveHistory& history() { return *host->engine().scene().find("PlayAssist")->getComponent<MoveHistory>(); }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const LogLine& l : log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    MemoryPreferenceStore store;
    std::shared_ptr<HeldHints> hints = std::make_shared<HeldHints>();
    std::unique_ptr<HeadlessHost> host;
};

TEST(ShippedSolutions, AgreeWithTheReportAndFinishEveryShippedLevelInTheReportedLength) {
    const std::vector<ReportRow> report = reportRows();
    const auto table = shippedSolutions();
    ASSERT_EQ(report.size(), 600u);
    ASSERT_EQ(table.size(), 600u);
    for (int32_t level = 0; level < 600; ++level) {
        const ShippedSolution& entry = table[size_t(level)];
        const HintBoard board = boardOf(shippedRecord(level));
        ASSERT_TRUE(report[size_t(level)].proven) << "level " << level;
        EXPECT_EQ(entry.length, report[size_t(level)].solutionLength) << "level " << level;
        EXPECT_EQ(entry.fingerprint, boardFingerprint(board)) << "level " << level;
        const ShippedLookup found = findShippedSolution(board, table);
        ASSERT_EQ(found.outcome, ShippedLookup::Outcome::Proven) << "level " << level << ": " << found.problem;
        EXPECT_EQ(int32_t(found.moves.size()), entry.length) << "level " << level;
        EXPECT_TRUE(hintMovesFinish(board, found.moves)) << "level " << level;
    }
}

TEST(ShippedSolutions, AShippedLevelsStartKnowsItsParAndAnswersTheHintWithoutASearch) {
    const std::vector<ReportRow> report = reportRows();
    ASSERT_EQ(report.size(), 600u);
    // The first and last level of every container, and the hardest ones.
    for (int32_t level : {0, 149, 150, 299, 300, 449, 450, 550, 598, 599}) {
        AssistRun run(level, shippedContainers());
        const auto table = shippedSolutions();
        // The board the game built is the one the generator fingerprinted.
        EXPECT_EQ(boardFingerprint(run.history().colours()), table[size_t(level)].fingerprint) << "level " << level;
        EXPECT_EQ(run.assist().par(), report[size_t(level)].solutionLength) << "level " << level;
        ASSERT_TRUE(pressOnScreen(*run.host, "hintButton")) << "level " << level;
        run.host->frames(1);
        const auto moves = decodeHintMoves(table[size_t(level)].moves);
        ASSERT_TRUE(moves && !moves->empty()) << "level " << level;
        EXPECT_EQ(run.assist().shownHint(), moves->front()) << "level " << level;
        EXPECT_TRUE(run.hints->asked.empty()) << "level " << level << ": searched anyway";
        EXPECT_TRUE(run.errors().empty()) << "level " << level;
    }
}

TEST(ShippedSolutions, AStartBoardNotShippedIsSearchedAsBefore) {
    // Level 600 with its first two buckets swapped: the same colours, another board.
    HintBoard swapped = boardOf(shippedRecord(599));
    ASSERT_NE(swapped[0], swapped[1]);
    std::swap(swapped[0], swapped[1]);
    const LevelContainers swappedLevel = containersWith(makeLevel(swapped));
    const LevelContainers fixtureLevel = containersWith(makeLevel({{1, 1, 1, 2}, {2, 2, 2, 1}, {}}));
    struct Case {
        const char* name;
        const LevelContainers& records;
    } cases[] = {{"a shipped level's board changed", swappedLevel}, {"an operator's own level", fixtureLevel}};
    for (const Case& c : cases) {
        AssistRun run(0, c.records);
        ASSERT_EQ(run.hints->asked.size(), 1u) << c.name;
        EXPECT_EQ(run.hints->asked[0], run.history().colours()) << c.name;
        EXPECT_EQ(run.assist().par(), -1) << c.name << ": no par before the search answers";
        run.hints->answers[0](HintSolution{true, std::vector<HintMove>(7, HintMove{0, 1})});
        EXPECT_EQ(run.assist().par(), 7) << c.name;
        EXPECT_TRUE(run.errors().empty()) << c.name << ": nothing is wrong with an unshipped board";
    }
}

TEST(ShippedSolutions, AnEntryOfTheBoardWhoseMovesFailIsSearchedWithOneLoggedLine) {
    // Fixture level 0, [1,1,1,2] [2,2,2,1] [], is finished by 0->2, 1->0, 2->1.
    const HintBoard board = {{1, 1, 1, 2}, {2, 2, 2, 1}, {}};
    const LevelContainers records = containersWith(makeLevel(board));
    const uint64_t fingerprint = boardFingerprint(board);
    struct Case {
        const char* name;
        ShippedSolution entry;
        bool trusted;
    } cases[] = {
        {"the right moves", {fingerprint, 3, "021021"}, true},
        {"a length other than its moves'", {fingerprint, 2, "021021"}, false},
        {"moves that leave the board unfinished", {fingerprint, 2, "0210"}, false},
        {"an illegal move", {fingerprint, 3, "200121"}, false},
        {"not hex digits", {fingerprint, 3, "02x021"}, false},
        {"half a move", {fingerprint, 3, "02102"}, false},
    };
    for (const Case& c : cases) {
        AssistRun run(0, records, std::span<const ShippedSolution>(&c.entry, 1));
        EXPECT_EQ(run.hints->asked.size(), c.trusted ? 0u : 1u) << c.name;
        EXPECT_EQ(run.assist().par(), c.trusted ? 3 : -1) << c.name;
        const std::vector<std::string> errors = run.errors();
        if (c.trusted) {
            EXPECT_TRUE(errors.empty()) << c.name;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_NE(errors[0].find("shipped solution"), std::string::npos) << c.name << ": " << errors[0];
        }
    }
}

TEST(ShippedSolutions, FingerprintTellsApartBoardsOfTheSameBalls) {
    // Bucket order, ball order, a colour and where a bucket ends all count.
    const HintBoard board = {{1, 1, 2}, {2, 2, 1}, {1, 2}, {}};
    const HintBoard others[] = {
        {{2, 2, 1}, {1, 1, 2}, {1, 2}, {}},
        {{1, 2, 1}, {2, 2, 1}, {1, 2}, {}},
        {{1, 1, 3}, {2, 2, 1}, {1, 2}, {}},
        {{1, 1}, {2, 2, 2, 1}, {1, 2}, {}},
        {{1, 1, 2}, {2, 2, 1}, {1, 2}},
    };
    for (const HintBoard& other : others) EXPECT_NE(boardFingerprint(other), boardFingerprint(board));
    EXPECT_EQ(boardFingerprint(HintBoard(board)), boardFingerprint(board));
}

}  // namespace
}  // namespace bs::test
