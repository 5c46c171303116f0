#include "backends/native/analytics_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/log.h"

namespace bs::services {

namespace {

struct JournalFile {
    explicit JournalFile(int fd) : fd(fd) {}
    ~JournalFile() { ::close(fd); }
    // One write(2) per line, appended: the kernel has it once the call returns, and the lines of the
    // game's thread and the queue's worker never interleave.
    void note(std::string line) const {
        line += '\n';
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n <= 0) return;
            done += size_t(n);
        }
    }
    const int fd;
};

}  // namespace

void journalEventsIfAsked(AnalyticsQueueOptions& options) {
    const char* path = std::getenv("BALLSORT_EVENT_JOURNAL");
    if (!path || !*path) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log().error(std::string("cannot open the event journal ") + path);
        return;
    }
    auto file = std::make_shared<JournalFile>(fd);
    file->note("open");  // a new run: its events are matched apart from the earlier runs'
    options.onRecorded = [file](const std::string& name, const std::string& params) {
        file->note("record " + name + " " + params);
    };
    options.onStored = [file](int64_t id, const std::string& name, const std::string& params) {
        file->note("stored " + std::to_string(id) + " " + name + " " + params);
    };
}

}  // namespace bs::services
