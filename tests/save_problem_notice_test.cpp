// The play screen's notice that progress is not being saved: shown, with the store's reason, from
// the frame the store reports a problem until the frame after a write is stored again, over a scene
// reload too; drawn on screen; and with the desktop store on a disk with no room (its file kept
// from growing), the real reason ("the disk is full") and its end once there is room.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "backends/native/prefs_sqlite.h"
#include "game_test_support.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// A store whose saving fails for a reason the test chooses.
class TroubledStore final : public PreferenceStore {
public:
    int32_t read(const std::string& key, int32_t fallback) const override { return inner.read(key, fallback); }
    void write(const std::string& key, int32_t value) override { inner.write(key, value); }
    bool has(const std::string& key) const override { return inner.has(key); }
    void deleteAll() override { inner.deleteAll(); }
    std::map<std::string, int32_t> all() const override { return inner.all(); }
    std::string saveProblem() const override { return problem; }

    MemoryPreferenceStore inner;
    std::string problem;
};

struct Notice {
    bool shown;
    std::string text;
    bool drawn;
};

Notice noticeOf(HeadlessHost& host) {
    const SceneObject* o = host.engine().scene().findIncludingInactive("saveProblemNotice");
    EXPECT_NE(o, nullptr);
    if (!o) return {};
    const TextLabel* label = o->getComponent<TextLabel>();
    bool drawn = false;
    for (const UiItem& item : host.drawList().ui)
        drawn |= item.kind == UiItem::Kind::Text && item.text.text.starts_with("Progress cannot be saved");
    return {o->activeInHierarchy(), label ? label->text : "", drawn};
}

class SaveProblemNoticeTest : public ::testing::Test {
protected:
    void start(PreferenceStore& store) {
        startFreshRun();
        for (const auto& [key, value] : playedStore(0)) store.write(key, value);
        host = std::make_unique<HeadlessHost>(60, &store);
        GameBoot boot;
        boot.assets = fixtureAssets();
        boot.records = &fixtureContainers();
        bootGame(host->engine(), boot);
        host->frames(1);
    }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(SaveProblemNoticeTest, ShownWithTheStoresReasonUntilSavingWorksAgain) {
    TroubledStore store;
    start(store);
    const Notice none = noticeOf(*host);
    EXPECT_FALSE(none.shown);
    EXPECT_FALSE(none.drawn);

    struct Step {
        const char* problem;
        bool reload;  // a level change in between
        bool shown;
        const char* text;
    };
    const Step steps[] = {
        {"the disk is full", false, true, "Progress cannot be saved: the disk is full"},
        {"the disk is full", true, true, "Progress cannot be saved: the disk is full"},
        {"the browser's storage is full", false, true, "Progress cannot be saved: the browser's storage is full"},
        {"", false, false, nullptr},
        {"", true, false, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.problem) + (s.reload ? " after a reload" : ""));
        store.problem = s.problem;
        if (s.reload) host->engine().loadScene(0);
        host->frames(s.reload ? 2 : 1);  // a reload takes effect with the next frame
        const Notice n = noticeOf(*host);
        EXPECT_EQ(n.shown, s.shown);
        EXPECT_EQ(n.drawn, s.shown);
        if (s.text) {
            EXPECT_EQ(n.text, s.text);
        }
    }
}

TEST_F(SaveProblemNoticeTest, TheDesktopStoreOnAFullDiskShowsItAndStoresTheWaitingWritesOnceThereIsRoom) {
    std::string pattern = (fs::temp_directory_path() / "ballsort-notice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        SqlitePreferenceStore store(dir / "prefs.sqlite");
        start(store);
        EXPECT_FALSE(noticeOf(*host).shown);
        store.limitGrowthForTests(true);
        for (int i = 0; i < 3000 && store.saveProblem().empty(); ++i) store.write("filler_" + std::to_string(i), i);
        host->frames(1);
        EXPECT_EQ(noticeOf(*host).text, "Progress cannot be saved: the disk is full");
        EXPECT_TRUE(noticeOf(*host).shown);
        ASSERT_GT(store.pendingWrites(), 0u);

        store.limitGrowthForTests(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the store's pause between tries
        store.retryPendingWrites();  // as the desktop game does every frame
        host->frames(1);
        EXPECT_EQ(store.pendingWrites(), 0u);
        EXPECT_FALSE(noticeOf(*host).shown);
        host.reset();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bs::test
