// A tiny http server on 127.0.0.1 for the services' tests: each connection gets the answer the
// test's handler makes from the request (or none at all, after a pause).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bs::test {

// One background thread takes connections one after another, reads a whole request, asks the
// test's handler for an answer and writes it back with its length. The socket is already listening
// when the constructor returns, so url() can be used straight away. The handler runs on that
// thread, not on the test's, so anything it shares with the test needs its own guarding. A long
// delay holds up the next connection, and the destructor too, which waits for the thread to
// finish.
struct HttpAnswer {
    int status = 200;
    std::string body;
    double delaySeconds = 0;  // before answering
    bool closeMidBody = false;  // promise the whole body, send half of it, hang up
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpAnswer(const std::string& method, const std::string& body)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at 0, so the system picks a free one and getsockname tells which;
        // several servers can then run side by side.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 16);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        stopping_ = true;
        // Wakes the thread out of a waiting accept, which then fails and ends the loop; the flag
        // set before stops a thread that is busy with a request.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }
    // The request line and headers of the latest request.
    std::string lastHead() const {
        std::lock_guard<std::mutex> lock(headMutex_);
        return lastHead_;
    }

    // An address where nothing listens.
    static std::string refusedUrl() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    }

private:
    void serve() {
        while (!stopping_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buffer[4096];
            size_t headerEnd = std::string::npos, length = 0;
            while (true) {
                const ssize_t n = read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
                // Searches everything received so far, since the blank line may be split between
                // two reads.
                if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
                    const size_t at = request.find("Content-Length: ");
                    if (at != std::string::npos && at < headerEnd) length = std::stoul(request.substr(at + 16));
                }
                // With the blank line at 100 and a length of 20, reading goes on until 124 bytes
                // are there; without a Content-Length the end of the headers is enough.
                if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + length) break;
            }
            {
                std::lock_guard<std::mutex> lock(headMutex_);
                lastHead_ = request.substr(0, headerEnd);
            }
            // Counted before the handler and its delay run, so a test can already see a request
            // that still waits for its answer.
            ++requests_;
            const std::string method = request.substr(0, request.find(' '));
            const HttpAnswer answer =
                handler_(method, headerEnd == std::string::npos ? "" : request.substr(headerEnd + 4, length));
            if (answer.delaySeconds > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(answer.delaySeconds));
            std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Length: " +
                                std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
            // The Content-Length above still gives the full size: of a 10-byte body 6 bytes are
            // cut and 4 are sent.
            if (answer.closeMidBody) reply.resize(reply.size() - answer.body.size() / 2 - 1);
            [[maybe_unused]] const ssize_t sent = write(c, reply.data(), reply.size());
            close(c);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex headMutex_;
    std::string lastHead_;
    std::thread thread_;
};

}  // namespace bs::test
