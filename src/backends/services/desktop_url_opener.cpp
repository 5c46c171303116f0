#include "backends/services/desktop_url_opener.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace bs::services {

namespace {

// How long xdg-mime may take to say which program handles a scheme.
constexpr int kQueryTimeoutMs = 2000;

// Runs `argv` with its output into a pipe and returns what it printed (up to 4 KiB), or nullopt
// when it could not run, failed or took too long (it is then killed). Always waited for.
std::optional<std::string> outputOf(std::vector<std::string> argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        if (out.size() < 4096) out.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace

bool DesktopUrlOpener::hasHandlerFor(const std::string& url) const {
    const std::string scheme = urlScheme(url);
    if (scheme == "http" || scheme == "https") return true;
    if (scheme.empty()) return false;
    const auto handler = outputOf({query_, "query", "default", "x-scheme-handler/" + scheme});
    return handler && handler->find_first_not_of(" \t\r\n") != std::string::npos;
}

void DesktopUrlOpener::reportEnded() {
    std::vector<int> failures;
    {
        std::lock_guard<std::mutex> lock(ended_->mutex);
        failures.swap(ended_->failures);
    }
    for (const int status : failures) log().info("open url: the handler ended with status " + std::to_string(status));
}

void DesktopUrlOpener::open(const std::string& url) {
    reportEnded();
    // Only addresses: nothing that the handler could take for an option or a local file.
    if (url.empty() || url[0] == '-' || url.find("://") == std::string::npos) {
        log().error("open url: refused \"" + url + "\", not an address");
        return;
    }
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log().error("open url: cannot run " + program + ": " + std::strerror(rc));
        return;
    }
    log().info("open url: " + program + " " + url);
    // Waited for as soon as it ends: a handler that stays (a browser it started in the foreground)
    // keeps only this thread, and one that ends leaves no zombie behind until the game exits.
    std::thread([pid, ended = ended_] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            std::lock_guard<std::mutex> lock(ended->mutex);
            ended->failures.push_back(WEXITSTATUS(status));
        }
    }).detach();
}

}  // namespace bs::services
