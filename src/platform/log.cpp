#include "platform/log.h"

#include <iterator>
#include <string>

namespace bs {

namespace {

bool isControl(char c) { return (unsigned char)c < 0x20 || c == 0x7f; }

// A line holds text from outside (remote values, file names, settings keys): a NUL in it would end
// the line where a backend prints it as a C string, a newline would forge a second line, an escape
// sequence would steer the terminal. Every control character is written as \xNN instead.
std::string escapedLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[(unsigned char)c >> 4];
        out += kHex[(unsigned char)c & 15];
    }
    return out;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::string line = escapedLine(text);
    std::lock_guard<std::mutex> lock(mutex_);
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back({level, std::move(line)});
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
