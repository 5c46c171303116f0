/*
 * Wraps a preference store in a decorator that notes each change in a file before and after
 * passing it on, while reads go straight through. The decorator owns both the inner store and the
 * file descriptor. batchDepth_ decides whether a change is acknowledged at once or left to the
 * outermost commit.
 */
#include "backends/native/write_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace bs {

namespace {

class JournaledStore final : public PreferenceStore {
public:
    JournaledStore(std::unique_ptr<PreferenceStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}
    ~JournaledStore() override { ::close(fd_); }

    int32_t read(const std::string& key, int32_t fallback) const override { return inner_->read(key, fallback); }
    bool has(const std::string& key) const override { return inner_->has(key); }
    std::map<std::string, int32_t> all() const override { return inner_->all(); }

    void write(const std::string& key, int32_t value) override {
        // Writing 5 to "coins" gives "begin coins 5" and then "ack coins 5"; inside a batch only
        // the first line appears.
        const std::string what = key + " " + std::to_string(value);
        note("begin " + what);
        inner_->write(key, value);
        if (batchDepth_ == 0) note("ack " + what);
    }
    void deleteAll() override {
        note("begin clear");
        inner_->deleteAll();
        if (batchDepth_ == 0) note("ack clear");
    }
    // The writes of a batch are acknowledged together, when the outermost commit returns.
    void beginBatch() override {
        if (batchDepth_++ == 0) note("begin batch");
        inner_->beginBatch();
    }
    void commitBatch() override {
        inner_->commitBatch();
        // A commit with no open batch still reaches the inner store, but leaves the depth at zero
        // and notes nothing.
        if (batchDepth_ > 0 && --batchDepth_ == 0) note("ack batch");
    }

private:
    // One write(2) per line: the kernel has it once the call returns, whatever happens to us next.
    void note(std::string line) const {
        line += '\n';
        // write may take fewer bytes than it was given, so the loop goes on from where the last
        // call stopped.
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n <= 0) return;
            done += size_t(n);
        }
    }

    std::unique_ptr<PreferenceStore> inner_;
    int fd_;
    int batchDepth_ = 0;
};

}  // namespace

std::unique_ptr<PreferenceStore> journalWritesIfAsked(std::unique_ptr<PreferenceStore> store) {
    const char* path = std::getenv("BALLSORT_WRITE_JOURNAL");
    if (!path || !*path) return store;
    // O_APPEND keeps the lines of earlier runs, so a journal can span a kill and a restart.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log().error(std::string("cannot open the write journal ") + path);
        return store;
    }
    return std::make_unique<JournaledStore>(std::move(store), fd);
}

}  // namespace bs
