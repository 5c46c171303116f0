#include "platform/log.h"

#include <iterator>

namespace bs {

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    if (listener_) listener_(lines_.back());
}

std::vector<LogLine> Log::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LogLine> out(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    lines_.clear();
    return out;
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

Log& log() {
    static Log sink;
    return sink;
}

}  // namespace bs
