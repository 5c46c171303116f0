// The game's one log sink: information and error lines, printed by backends. The most recent lines
// are kept in a bounded ring that tests and the simulator read. A line is one line of text: its
// control characters (a NUL, a newline, an escape) are kept written as \xNN.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // How many lines the ring keeps: a long session never grows it.
    static constexpr size_t kKeptLines = 4096;

    // Lines since the last take() (at most the last kKeptLines); tests and the simulator read them.
    std::vector<LogLine> take();
    // A copy: other threads (tools that run an engine per worker) may be writing.
    std::vector<LogLine> lines() const;

    // A backend may echo every line (stderr on desktop, the console in the browser).
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
    Listener listener_;
};

// The process-wide sink. Components and services log here; safe to call from any thread.
Log& log();

}  // namespace bs
