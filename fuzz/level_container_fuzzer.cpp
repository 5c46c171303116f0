// Level container files: any bytes are either refused whole with a message, or give 150 records of
// which each is refused on its own (empty, with a reason) or keeps every rule the board relies on (at
// most four balls a bucket, colours 1 to 12, unique bucket ids).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "board/level_loader.h"
#include "content/bucket_layout.h"

namespace {

bs::SlotLayout slotLayout() {
    bs::SlotLayout layout;
    for (int entry = 0; entry < 4; ++entry) layout.points[size_t(entry)] = bs::content::slotPoint(entry);
    return layout;
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "accepted container breaks a rule: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bs::SlotLayout layout = slotLayout();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bs::LevelFileResult result = bs::parseLevelContainer(text, "fuzz.json", layout);
    if (!result.error.empty()) {
        if (!result.items.empty()) broken("refused whole, yet records came back");
        return 0;
    }
    if (result.items.size() != size_t(bs::kRecordsPerContainer)) broken("record count");
    for (const bs::RefusedRecord& r : result.refused)
        if (r.error.empty() || r.record < 0 || r.record >= bs::kRecordsPerContainer) broken("a refusal without a reason");
    for (int record = 0; record < bs::kRecordsPerContainer; ++record) {
        const bs::LevelItem& item = result.items[size_t(record)];
        if (!result.accepted(record)) {
            if (!item.buckets.empty()) broken("a refused record kept its buckets");
            continue;
        }
        std::set<int32_t> ids;
        for (const bs::LevelBucket& bucket : item.buckets) {
            if (!ids.insert(bucket.bucket_id).second) broken("duplicate bucket id");
            if (bucket.balls.size() > size_t(bs::kMaxBallsPerBucket)) broken("more than four balls");
            for (const bs::LevelBucketBall& ball : bucket.balls) {
                if (ball.color < 1 || ball.color > 12) broken("colour outside 1..12");
                if (ball.bucket_id != bucket.bucket_id) broken("ball of another bucket");
            }
        }
    }
    return 0;
}
