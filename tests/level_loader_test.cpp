// The level loader: the fixture containers are accepted; a damaged record is refused on its own with
// one line naming file, record and field, and only its level shows the damage notice; a file that is
// no container at all is refused whole. The game reads its containers through an asset source, so
// these tests hand it the damaged bytes in memory.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/common/memory_assets.h"
#include "board/level_container_readers.h"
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

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string fixtureText(int container) { return fileText(fs::path(kFixtureLevels) / levelContainerFileName(container)); }

const json& validContainer() {
    static const json doc = json::parse(fixtureText(1));
    return doc;
}

json& ball(json& doc, int record, int bucket, int k) { return doc["levelItems"][record]["buckets"][bucket]["balls"][k]; }

constexpr int kWholeFile = -1;

struct Damage {
    const char* name;
    std::function<std::string()> text;  // the damaged file
    int record;                         // the one record refused, or kWholeFile
    std::vector<std::string> mentions;  // what its one error line must name
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string edited(const std::function<void(json&)>& edit) {
    json doc = validContainer();
    edit(doc);
    return doc.dump();
}

// A number JSON can write but no double can hold, put where `edit` put the marker 123456.75.
std::string withNumber(const std::string& number, const std::function<void(json&, double)>& edit) {
    std::string text = edited([&](json& d) { edit(d, 123456.75); });
    const auto at = text.find("123456.75");
    return text.replace(at, 9, number);
}

const Damage kDamages[] = {
    {"BadJson", [] { return std::string("{\"levelItems\": [ {\"buckets\": "); }, kWholeFile, {"not valid JSON"}},
    {"Only149Records", [] { return edited([](json& d) { d["levelItems"].erase(149); }); }, kWholeFile,
     {"field levelItems", "149 records"}},
    {"RunawayText", [] { return "{\"levelItems\": [\"" + std::string(1 << 20, 'a') + "\\q\"]}"; }, kWholeFile,
     {"not valid JSON", "..."}},
    {"NoUtf8", [] { return std::string("{\"levelItems\": [\xff\x01]}"); }, kWholeFile, {"not valid JSON", "\\xFF"}},
    {"NoRecordList", [] { return std::string("{\"levelItems\": 1e400}"); }, kWholeFile, {"levelItems", "1e400"}},
    {"DuplicateBucketId",
     [] {
         return edited([](json& d) {
             json& bucket = d["levelItems"][7]["buckets"][1];
             bucket["bucket_id"] = 70;
             for (json& b : bucket["balls"]) b["bucket_id"] = 70;
         });
     },
     7, {"record 7", "buckets[1].bucket_id", "used twice"}},
    {"BallOfAnotherBucket", [] { return edited([](json& d) { ball(d, 3, 0, 2)["bucket_id"] = 31; }); }, 3,
     {"record 3", "buckets[0].balls[2].bucket_id"}},
    {"FiveBalls",
     [] {
         return edited([](json& d) {
             json& balls = d["levelItems"][9]["buckets"][0]["balls"];
             balls.push_back(balls[3]);
         });
     },
     9, {"record 9", "buckets[0].balls", "5 balls"}},
    {"ColourZero", [] { return edited([](json& d) { ball(d, 12, 1, 0)["color"] = 0; }); }, 12,
     {"record 12", "buckets[1].balls[0].color"}},
    {"ColourThirteen", [] { return edited([](json& d) { ball(d, 140, 1, 3)["color"] = 13; }); }, 140,
     {"record 140", "buckets[1].balls[3].color", "colour 13"}},
    {"BallOffItsSlot", [] { return edited([](json& d) { ball(d, 11, 0, 1)["pos"][1] = 1.56; }); }, 11,
     {"record 11", "buckets[0].balls[1].pos"}},
    {"MissingField", [] { return edited([](json& d) { d["levelItems"][20].erase("bottom_scale"); }); }, 20,
     {"record 20", "bottom_scale"}},
    {"NumberBeyondDouble",
     [] { return withNumber("1e400", [](json& d, double m) { ball(d, 140, 0, 0)["pos"][0] = m; }); }, 140,
     {"record 140", "buckets[0].balls[0].pos[0]", "1e400", "double"}},
    {"NegativeNumberBeyondDouble",
     [] { return withNumber("-2e308", [](json& d, double m) { d["levelItems"][30]["bottom_position"][2] = m; }); },
     30, {"record 30", "bottom_position[2]", "-2e308"}},
    {"NumberBeyondFloat", [] { return edited([](json& d) { d["levelItems"][31]["bottom_scale"][0] = 1e300; }); }, 31,
     {"record 31", "bottom_scale", "single-precision"}},
    {"BucketIdBeyondSigned64",
     [] {
         return edited([](json& d) {
             json& bucket = d["levelItems"][32]["buckets"][0];
             bucket["bucket_id"] = UINT64_MAX;
             for (json& b : bucket["balls"]) b["bucket_id"] = UINT64_MAX;
         });
     },
     32, {"record 32", "buckets[0].bucket_id", "32-bit"}},
    {"NoBuckets", [] { return edited([](json& d) { d["levelItems"][5]["buckets"] = json::array(); }); }, 5,
     {"record 5", "field buckets", "no buckets"}},
    {"NoBalls",
     [] {
         return edited([](json& d) {
             for (json& bucket : d["levelItems"][6]["buckets"]) bucket["balls"] = json::array();
         });
     },
     6, {"record 6", "field buckets", "no balls"}},
};

class DamagedContainer : public ::testing::TestWithParam<Damage> {};

TEST(LevelLoader, AcceptsTheFixtureContainers) {
    Resources resources;
    resources.setAssetSource(fixtureAssets());
    for (int c = 1; c <= 4; ++c) {
        std::string why;
        const auto bytes = resources.readAsset(levelContainerAssetName(c), why);
        ASSERT_TRUE(bytes) << why;
        const LevelFileResult r = parseLevelContainer(*bytes, levelContainerFileName(c), layout());
        EXPECT_TRUE(r.ok()) << r.firstError();
        EXPECT_EQ(r.items.size(), 150u);
    }
}

TEST_P(DamagedContainer, IsRefusedWithOneLineNamingWhere) {
    const Damage& d = GetParam();
    const LevelFileResult r = parseLevelContainer(d.text(), "container_1.json", layout());
    EXPECT_FALSE(r.ok());
    const auto lines = r.errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("container_1.json"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_LT(lines[0].size(), 400u) << lines[0];
    EXPECT_NO_THROW(json(lines[0]).dump()) << "not UTF-8: " << lines[0];
    for (const std::string& m : d.mentions) EXPECT_NE(lines[0].find(m), std::string::npos) << lines[0];
    if (d.record == kWholeFile) {
        EXPECT_TRUE(r.items.empty());
        return;
    }
    // Only the damaged record goes; the other 149 read as they are in the intact file.
    ASSERT_EQ(r.items.size(), 150u);
    const LevelFileResult intact = parseLevelContainer(validContainer().dump(), "container_1.json", layout());
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(r.accepted(i), i != d.record) << "record " << i;
        if (i != d.record) {
            EXPECT_EQ(r.items[size_t(i)].buckets.size(), intact.items[size_t(i)].buckets.size());
        }
    }
}

// The game's data with the first container replaced by `container1`.
std::shared_ptr<MemoryAssets> assetsWith(std::string container1) {
    auto assets = std::make_shared<MemoryAssets>();
    assets->put(levelContainerAssetName(1), std::move(container1));
    for (int c = 2; c <= 4; ++c) assets->put(levelContainerAssetName(c), fixtureText(c));
    return assets;
}

// The damaged record's level shows the notice, with the one line; a level beside it plays.
TEST_P(DamagedContainer, GameRefusesOnlyTheDamagedLevel) {
    const Damage& d = GetParam();
    const int32_t damagedLevel = d.record == kWholeFile ? 2 : d.record;
    const auto before = playedStore(damagedLevel);
    GameRun run(before, assetsWith(d.text()));
    run.host->frames(30);
    const auto errors = run.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("container_1.json"), std::string::npos);
    EXPECT_EQ(run.level(), nullptr);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());
    EXPECT_EQ(run.store.all(), before);

    // The file is not read again on a reload: the notice comes back without a new line.
    run.engine().loadScene(0);
    run.host->frames(2);
    EXPECT_EQ(run.errors().size(), 1u);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());

    // The level after it plays, unless the whole file went.
    run.reloadAt(damagedLevel + 1);
    EXPECT_EQ(run.errors().size(), 1u);
    if (d.record == kWholeFile) {
        EXPECT_EQ(run.level(), nullptr);
    } else {
        ASSERT_NE(run.level(), nullptr);
        EXPECT_FALSE(run.gm().levelDataDamaged->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Loader, DamagedContainer, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour 13 in record 140 of the first container: level 141 shows the notice, and every other level
// of that container still builds its board.
TEST(LevelLoader, OneDamagedRecordLeavesTheOther149Playable) {
    GameRun run(playedStore(0), assetsWith(edited([](json& d) { ball(d, 140, 1, 3)["color"] = 13; })));
    for (int32_t level = 0; level < 150; ++level) {
        run.reloadAt(level);
        EXPECT_EQ(run.level() == nullptr, level == 140) << "level index " << level;
        EXPECT_EQ(run.gm().levelDataDamaged->activeSelf(), level == 140) << "level index " << level;
    }
    EXPECT_EQ(run.errors().size(), 1u);
}

TEST(LevelLoader, LevelsOfAcceptedContainersStillPlay) {
    auto assets = std::make_shared<MemoryAssets>();
    assets->put(levelContainerAssetName(1), fixtureText(1));  // containers 2..4 are missing
    GameRun run(playedStore(3), assets);
    // Only the container of the level is read, so the missing ones cost nothing yet.
    EXPECT_TRUE(run.errors().empty());
    ASSERT_NE(run.level(), nullptr);
    EXPECT_FALSE(run.gm().levelDataDamaged->activeSelf());
    // A level of a missing container: one error line, the notice, nothing stored beyond the jump.
    run.gm().SetLevel(150);
    run.host->frames(2);
    const auto errors = run.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("container_2.json: cannot be opened (no such file)"), std::string::npos)
        << errors[0].text;
    EXPECT_EQ(run.level(), nullptr);
    EXPECT_TRUE(run.gm().levelDataDamaged->activeSelf());
}

// Everything a reader gave, floats bit for bit, so two results compare as text and a difference
// shows where it is.
std::string everything(const LevelFileResult& r) {
    std::string out;
    const auto add = [&out](const char* format, auto... values) {
        char line[160];
        std::snprintf(line, sizeof line, format, values...);
        out += line;
    };
    const auto vec = [&add](const char* name, Vec3 v) { add(" %s(%a %a %a)", name, double(v.x), double(v.y), double(v.z)); };
    for (const std::string& line : r.errorLines()) out += "error " + line + "\n";
    for (size_t i = 0; i < r.items.size(); ++i) {
        const LevelItem& item = r.items[i];
        add("record %zu", i);
        vec("bottom_position", item.bottom_position);
        vec("bottom_rotation", item.bottom_rotation);
        vec("bottom_scale", item.bottom_scale);
        out += "\n";
        for (const LevelBucket& b : item.buckets) {
            out += " bucket " + b.name;
            add(" %d %" PRId32, int(b.isBlank), b.bucket_id);
            vec("position", b.position);
            vec("scale", b.scale);
            out += "\n";
            for (const LevelBucketBall& ball : b.balls) {
                out += "  ball " + ball.name;
                add(" %" PRId32 " %" PRId32, ball.bucket_id, ball.color);
                vec("pos", ball.pos);
                vec("sca", ball.sca);
                out += "\n";
            }
        }
    }
    return out;
}

// The game reads a container with the quick reader, which leaves to the full JSON reader what it
// was not made for; either way the result must be the one the full reader gives.
void expectSameAsFullReader(const std::string& text) {
    const std::string full = everything(readLevelContainerFully(text, "container_1.json", layout()));
    EXPECT_EQ(everything(parseLevelContainer(text, "container_1.json", layout())), full);
    if (const auto quick = readLevelContainerQuickly(text, "container_1.json", layout()))
        EXPECT_EQ(everything(*quick), full);
}

// The containers as the level generator writes them take the quick way, and read as the full
// reader reads them.
TEST(LevelLoader, QuickReaderReadsTheShippedAndFixtureContainers) {
    for (const char* folder : {BALLSORT_SHIPPED_LEVELS, kFixtureLevels.c_str()}) {
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(std::string(folder) + " " + levelContainerFileName(c));
            const std::string text = fileText(fs::path(folder) / levelContainerFileName(c));
            const auto quick = readLevelContainerQuickly(text, "container_1.json", layout());
            ASSERT_TRUE(quick);
            EXPECT_TRUE(quick->ok()) << quick->firstError();
            EXPECT_EQ(everything(*quick), everything(readLevelContainerFully(text, "container_1.json", layout())));
        }
    }
    // Written on one line too, as the JSON library writes it.
    const auto quick = readLevelContainerQuickly(validContainer().dump(), "container_1.json", layout());
    ASSERT_TRUE(quick);
    EXPECT_TRUE(quick->ok()) << quick->firstError();
}

TEST_P(DamagedContainer, QuickReaderAgreesWithTheFullReader) { expectSameAsFullReader(GetParam().text()); }

// A spelling put in place of one value of record 4 (bucket 1, ball 2), and the field that gets it.
struct Spelling {
    const char* field;  // pos.1, color, bucket_id, name, or a key to add
    const char* text;
};

void PrintTo(const Spelling& s, std::ostream* os) { *os << s.field << " = " << s.text; }

std::string spelledAs(const Spelling& s) {
    const std::string marker = "\"@@marker@@\"";
    std::string text = edited([&s](json& d) {
        json& b = ball(d, 4, 1, 2);
        if (std::string(s.field) == "pos.1")
            b["pos"][1] = "@@marker@@";
        else
            b[s.field] = "@@marker@@";
    });
    return text.replace(text.find(marker), marker.size(), s.text);
}

// Every way JSON can spell a value the checks read, and ways of writing the file the quick reader
// leaves to the full one: each must give the full reader's records and lines.
const Spelling kSpellings[] = {
    {"pos.1", "0.550000000000000044"}, {"pos.1", "5.5e-1"},      {"pos.1", "55E-2"},
    {"pos.1", "0.0000000000000000000000000055e26"}, {"pos.1", "2.5500000000000000001"}, {"pos.1", "2.55"},
    {"pos.1", "2.5501"},               {"pos.1", "-0"},          {"pos.1", "-0.0"},
    {"pos.1", "1e-400"},               {"pos.1", "1e400"},       {"pos.1", "1.7976931348623157e308"},
    {"pos.1", "3"},                    {"pos.1", "18446744073709551616"}, {"pos.1", "true"},
    {"pos.1", "null"},                 {"pos.1", "\"2.55\""},   {"pos.1", "[2.55]"},
    {"pos.1", "02.55"},                {"pos.1", "2."},          {"pos.1", ".5"},
    {"pos.1", "+2.55"},                {"pos.1", "2.55e"},       {"pos.1", "2.55 e1"},
    {"color", "7"},                    {"color", "7.0"},         {"color", "0.7e1"},
    {"color", "-0"},                   {"color", "007"},         {"color", "13"},
    {"color", "2147483648"},           {"color", "-2147483649"}, {"color", "9223372036854775807"},
    {"color", "9223372036854775808"},  {"color", "18446744073709551615"},
    {"color", "18446744073709551616"}, {"color", "-9223372036854775808"},
    {"color", "-9223372036854775809"}, {"color", "123456789012345678901234567890"},
    {"color", "7, \"color\": 8"},       {"color", "7, \"color\": 13"},
    {"bucket_id", "1.0"},              {"bucket_id", "1e0"},     {"bucket_id", "01"},
    {"name", "\"Ball\\u0041\""},       {"name", "\"Ball\\n\""},  {"name", "\"B\xc3\xa4ll\""},
    {"name", "\"B\xffll\""},             {"name", "\"Ball\x01\""},  {"name", "\"Ball\x7f\""},
    {"name", "\"Ball\""},              {"name", "7"},
    {"extra", "{\"a\": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]}"}, {"extra", "\t\r\n 1 \t\r\n"},
    {"extra", "tru"},                  {"extra", "nul"},         {"extra", "falsey"},
};

class FileSpelling : public ::testing::TestWithParam<Spelling> {};

TEST_P(FileSpelling, QuickReaderAgreesWithTheFullReader) { expectSameAsFullReader(spelledAs(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Loader, FileSpelling, ::testing::ValuesIn(kSpellings));

// The file as a whole written in ways the level generator does not.
TEST(LevelLoader, QuickReaderAgreesOnTheWholeFile) {
    const std::string plain = validContainer().dump();
    const std::string list = plain.substr(plain.find('['), plain.size() - plain.find('[') - 1);  // [...]
    const std::string cases[] = {
        "\xef\xbb\xbf" + plain,
        plain + " \n\t",
        plain + " x",
        plain + "}",
        "{\"levelItems\": [], \"levelItems\": " + list + "}",
        "{\"levelItems\": " + list.substr(0, list.size() - 1) + ", {}]}",
        "{\"other\": 1, \"levelItems\": " + list + "}",
        "{\"levelItems\": " + list + ", \"other\": 1}",
        "{\"levelItems\": " + list,
        "{\"levelItems\": " + list + "]}",
        "{\"levelItems\": []}",
        "[" + plain + "]",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        expectSameAsFullReader(text);
    }
}

// What the game says when a container cannot be read at all, by what the asset source found.
TEST(LevelLoader, NamesWhyAContainerCouldNotBeRead) {
    EXPECT_EQ(unreadableLevelContainer("/d/container_2.json", "no such file").error,
              "Level data refused: /d/container_2.json: cannot be opened (no such file)");
    EXPECT_EQ(unreadableLevelContainer("/d/container_2.json", "is a folder, not a file").error,
              "Level data refused: /d/container_2.json: is a folder, not a container file");
}

}  // namespace
}  // namespace bs::test
