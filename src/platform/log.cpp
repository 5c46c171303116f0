#include "platform/log.h"

namespace bs {

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({level, std::string(text)});
    // Long runs (the desktop game) would otherwise grow without bound; tests take() often.
    if (lines_.size() > 20000) lines_.erase(lines_.begin(), lines_.begin() + 10000);
    if (listener_) listener_(lines_.back());
}

std::vector<LogLine> Log::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

Log& log() {
    static Log sink;
    return sink;
}

}  // namespace bs
