// The level loader: the fixture containers are accepted, and each kind of damage refuses the whole
// file with one line naming file, record and field. In the game a refused file leaves the player a
// notice instead of a board, and nothing is written to the store.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/level_loader.h"
#include "game_test_support.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

SlotLayout layout() {
    SlotLayout l;
    for (int entry = 0; entry < 4; ++entry) l.points[size_t(entry)] = content::slotPoint(entry);
    return l;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const json& validContainer() {
    static const json doc = json::parse(readFile(fs::path(kFixtureLevels) / "container_1.json"));
    return doc;
}

json& ball(json& doc, int record, int bucket, int k) { return doc["levelItems"][record]["buckets"][bucket]["balls"][k]; }

struct Damage {
    const char* name;
    std::function<std::string()> text;  // the damaged file
    std::vector<std::string> mentions;  // what its one error line must name
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string edited(const std::function<void(json&)>& edit) {
    json doc = validContainer();
    edit(doc);
    return doc.dump();
}

const Damage kDamages[] = {
    {"BadJson", [] { return std::string("{\"levelItems\": [ {\"buckets\": "); }, {"not valid JSON"}},
    {"Only149Records", [] { return edited([](json& d) { d["levelItems"].erase(149); }); }, {"field levelItems", "149 records"}},
    {"DuplicateBucketId",
     [] {
         return edited([](json& d) {
             json& bucket = d["levelItems"][7]["buckets"][1];
             bucket["bucket_id"] = 70;
             for (json& b : bucket["balls"]) b["bucket_id"] = 70;
         });
     },
     {"record 7", "buckets[1].bucket_id", "used twice"}},
    {"BallOfAnotherBucket",
     [] { return edited([](json& d) { ball(d, 3, 0, 2)["bucket_id"] = 31; }); },
     {"record 3", "buckets[0].balls[2].bucket_id"}},
    {"FiveBalls",
     [] {
         return edited([](json& d) {
             json& balls = d["levelItems"][9]["buckets"][0]["balls"];
             balls.push_back(balls[3]);
         });
     },
     {"record 9", "buckets[0].balls", "5 balls"}},
    {"ColourZero", [] { return edited([](json& d) { ball(d, 12, 1, 0)["color"] = 0; }); }, {"record 12", "buckets[1].balls[0].color"}},
    {"ColourThirteen", [] { return edited([](json& d) { ball(d, 12, 1, 3)["color"] = 13; }); }, {"record 12", "buckets[1].balls[3].color"}},
    {"BallOffItsSlot",
     [] { return edited([](json& d) { ball(d, 11, 0, 1)["pos"][1] = 1.56; }); },
     {"record 11", "buckets[0].balls[1].pos"}},
    {"MissingField", [] { return edited([](json& d) { d["levelItems"][20].erase("bottom_scale"); }); }, {"record 20", "bottom_scale"}},
};

class DamagedContainer : public ::testing::TestWithParam<Damage> {};

TEST(LevelLoader, AcceptsTheFixtureContainers) {
    for (int c = 1; c <= 4; ++c) {
        const LevelFileResult r = loadLevelContainer(fs::path(kFixtureLevels) / levelContainerFileName(c), layout());
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.items.size(), 150u);
    }
}

TEST_P(DamagedContainer, IsRefusedWithOneLineNamingWhere) {
    const Damage& d = GetParam();
    const LevelFileResult r = parseLevelContainer(d.text(), "container_1.json", layout());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.items.empty());
    EXPECT_NE(r.error.find("container_1.json"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    for (const std::string& m : d.mentions) EXPECT_NE(r.error.find(m), std::string::npos) << r.error;
}

// The game on a folder whose first container is damaged, the others copied from the fixtures.
TEST_P(DamagedContainer, GameShowsTheDamageAndWritesNothing) {
    const Damage& d = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("ballsort_damaged_" + std::string(d.name));
    fs::create_directories(dir);
    for (int c = 2; c <= 4; ++c)
        fs::copy_file(fs::path(kFixtureLevels) / levelContainerFileName(c), dir / levelContainerFileName(c),
                      fs::copy_options::overwrite_existing);
    std::ofstream(dir / "container_1.json") << d.text();

    const auto before = playedStore(2);
    GameRun run(before, dir.string());
    run.host->frames(30);
    const auto errors = run.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("container_1.json"), std::string::npos);
    EXPECT_EQ(run.level(), nullptr);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());
    EXPECT_EQ(run.store.all(), before);

    // The level's record is not parsed again on a reload, and the notice comes back.
    run.engine().loadScene(0);
    run.host->frames(2);
    EXPECT_EQ(run.errors().size(), 1u);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Loader, DamagedContainer, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelLoader, LevelsOfAcceptedContainersStillPlay) {
    const fs::path dir = fs::temp_directory_path() / "ballsort_damaged_second";
    fs::create_directories(dir);
    fs::copy_file(fs::path(kFixtureLevels) / "container_1.json", dir / "container_1.json", fs::copy_options::overwrite_existing);
    GameRun run(playedStore(3), dir.string());  // containers 2..4 are missing
    // Only the container of the level is read, so the missing ones cost nothing yet.
    EXPECT_TRUE(run.errors().empty());
    ASSERT_NE(run.level(), nullptr);
    EXPECT_FALSE(run.gm().levelDataDamaged->activeSelf());
    // A level of a missing container: one error line, the notice, nothing stored beyond the jump.
    run.gm().SetLevel(150);
    run.host->frames(2);
    const auto errors = run.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("container_2.json"), std::string::npos);
    EXPECT_EQ(run.level(), nullptr);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bs::test
