/*
 * Starts a handler process for an address and returns without waiting for it. The pid goes into
 * `children_`, guarded by `mutex_`, and the next open() or the destructor collects those that have
 * ended, so they do not linger as zombies. A handler still running at destruction is left to run.
 */
#include "backends/native/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/log.h"

extern char** environ;

namespace bs::services {

DesktopUrlOpener::~DesktopUrlOpener() { reap(false); }

void DesktopUrlOpener::reap(bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG the result is 0 while the child runs, which keeps it listed; its pid or -1
        // drops it.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log().info("open url: the handler ended with status " + std::to_string(WEXITSTATUS(status)));
        return done != 0;
    });
}

void DesktopUrlOpener::open(const std::string& url) {
    reap(false);
    // Only addresses: nothing that the handler could take for an option or a local file.
    if (url.empty() || url[0] == '-' || url.find("://") == std::string::npos) {
        log().error("open url: refused \"" + url + "\", not an address");
        return;
    }
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so `rc` goes to strerror, not errno.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log().error("open url: cannot run " + program + ": " + std::strerror(rc));
        return;
    }
    log().info("open url: " + program + " " + url);
    std::lock_guard<std::mutex> lock(mutex_);
    children_.push_back(pid);
}

}  // namespace bs::services
