// Level container files, read the game's way (the quick reader, which leaves what it was not made
// for to the full JSON reader) and by the full reader alone: any bytes give the same records, floats
// bit for bit, and the same error lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/level_container_readers.h"
#include "content/bucket_layout.h"

namespace {

bs::SlotLayout slotLayout() {
    bs::SlotLayout layout;
    for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = bs::content::slotPoint(entry);
    return layout;
}

// Aborting makes the fuzzer stop and keep the input that caused the difference.
[[noreturn]] void differ(const char* what) {
    std::fprintf(stderr, "the readers differ: %s\n", what);
    std::abort();
}

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN matches the same NaN. It
// relies on Vec3 having no padding, whose bytes could differ between equal values.
bool same(const bs::Vec3& a, const bs::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Walks both results in step, from records to buckets to balls. At each level the counts are
// compared before the loop that indexes both sides, and differ() does not return, so the full
// reader's vectors are never indexed past their end.
void compare(const bs::LevelFileResult& game, const bs::LevelFileResult& full) {
    if (game.errorLines() != full.errorLines()) differ("error lines");
    if (game.items.size() != full.items.size()) differ("record count");
    for (size_t i = 0; i < game.items.size(); ++i) {
        const bs::LevelItem& a = game.items[i];
        const bs::LevelItem& b = full.items[i];
        if (!same(a.bottom_position, b.bottom_position) || !same(a.bottom_rotation, b.bottom_rotation) ||
            !same(a.bottom_scale, b.bottom_scale) || a.buckets.size() != b.buckets.size())
            differ("floor or bucket count");
        for (size_t k = 0; k < a.buckets.size(); ++k) {
            const bs::LevelBucket& x = a.buckets[k];
            const bs::LevelBucket& y = b.buckets[k];
            if (x.name != y.name || x.isBlank != y.isBlank || x.bucket_id != y.bucket_id || !same(x.position, y.position) ||
                !same(x.scale, y.scale) || x.balls.size() != y.balls.size())
                differ("bucket");
            for (size_t n = 0; n < x.balls.size(); ++n) {
                const bs::LevelBucketBall& p = x.balls[n];
                const bs::LevelBucketBall& q = y.balls[n];
                if (p.name != q.name || p.bucket_id != q.bucket_id || p.color != q.color || !same(p.pos, q.pos) ||
                    !same(p.sca, q.sca))
                    differ("ball");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and reused, since it does not depend on the data.
    static const bs::SlotLayout layout = slotLayout();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every call gets the same file name and slots, so a difference can only come from the reading
    // itself.
    const bs::LevelFileResult full = bs::readLevelContainerFully(text, "fuzz.json", layout);
    compare(bs::parseLevelContainer(text, "fuzz.json", layout), full);
    // An empty result means the quick reader declined the text, which is no disagreement. When it
    // does answer, its own result is checked here directly.
    if (const auto quick = bs::readLevelContainerQuickly(text, "fuzz.json", layout)) compare(*quick, full);
    return 0;
}
