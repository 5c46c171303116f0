// The committed levels' difficulty curve, read from the generator's report: every level proven
// shortest, a gentle first minute, the medians the game promises along the way, and no spike
// against a level's neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_files.h"
#include "level_plan.h"

namespace bs::levelgen {
namespace {

struct ReportRow {
    int length = 0;
    bool proven = false;
};

std::vector<ReportRow> committedReport() {
    std::ifstream in(std::filesystem::path(BALLSORT_ASSETS_DIR) / "levels" / kReportFileName);
    std::string line;
    std::getline(in, line);
    std::vector<ReportRow> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (cells.size() < 9) break;
        rows.push_back({std::stoi(cells[7]), cells[8] == "yes"});  // solution_length, proven_shortest
    }
    return rows;
}

double median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Shortest solutions of levels first..last, 1-based as the player counts them.
std::vector<int> lengths(const std::vector<ReportRow>& rows, int first, int last) {
    std::vector<int> out;
    for (int level = first; level <= last; ++level) out.push_back(rows[std::size_t(level - 1)].length);
    return out;
}

TEST(LevelCurve, CommittedLevelsRiseAsTheGamePromises) {
    const std::vector<ReportRow> rows = committedReport();
    ASSERT_EQ(int(rows.size()), kLevelCount);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i].proven) << "level " << i + 1;
    for (const int length : lengths(rows, 1, kGentleLevels)) EXPECT_LE(length, kGentleMaxMoves);
    struct Stretch {
        int first, last;
        double leastMedian;
    } stretches[] = {{21, 100, 15}, {301, 350, 30}, {kLevelCount - kFinaleLevels + 1, kLevelCount, kFinaleGoal}};
    for (const Stretch& s : stretches) {
        EXPECT_GE(median(lengths(rows, s.first, s.last)), s.leastMedian) << "levels " << s.first << "-" << s.last;
    }
}

TEST(LevelCurve, NoLevelIsTwiceAsLongAsItsTenNeighbours) {
    const std::vector<ReportRow> rows = committedReport();
    ASSERT_EQ(int(rows.size()), kLevelCount);
    for (int level = 1; level <= kLevelCount; ++level) {
        // Five on either side, or the ten nearest at either end of the game.
        const int first = std::clamp(level - 5, 1, kLevelCount - 10);
        std::vector<int> neighbours;
        for (int other = first; int(neighbours.size()) < 10; ++other)
            if (other != level) neighbours.push_back(rows[std::size_t(other - 1)].length);
        EXPECT_LE(rows[std::size_t(level - 1)].length, 2 * median(neighbours)) << "level " << level;
    }
}

}  // namespace
}  // namespace bs::levelgen
