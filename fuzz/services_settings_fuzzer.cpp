// The services settings file: any bytes give settings (defaults where the file says nothing usable)
// and error lines, never a crash, and no number outside its range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/services/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bs::ServicesSettings settings;
    const std::vector<std::string> errors = bs::services::applySettingsText(text, settings);
    for (const std::string& line : errors)
        if (line.empty()) {
            std::fprintf(stderr, "services settings: an empty error line\n");
            std::abort();
        }
    // Whatever the file said, every number stays in the range the services rely on.
    const auto within = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    const bool ok = within(settings.fetchTimeoutSeconds, 0.1, 300) && within(double(settings.fetchMaxBytes), 2, 16 << 20) &&
                    within(settings.throttleFetches, 0, 1e6) && within(settings.throttleWindowSeconds, 0, 1e9) &&
                    within(settings.analyticsBatchSize, 1, 10000) && within(settings.adLoadSeconds, 0, 600) &&
                    within(settings.adFillRate, 0, 1) && within(settings.interstitialCloseSeconds, 0, 600) &&
                    within(settings.rewardedWatchSeconds, 0, 600);
    if (!ok) {
        std::fprintf(stderr, "services settings: a number outside its range was taken\n");
        std::abort();
    }
    (void)settings.storeLink();
    return 0;
}
