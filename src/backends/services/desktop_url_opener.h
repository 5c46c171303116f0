// Opens an address with the desktop's handler for it: xdg-open, given the address as its one
// argument (no shell ever sees it). The game does not learn whether it worked; failures are logged.
// Whether a scheme other than http(s) has a handler at all ("market:" needs a store application)
// is asked of xdg-mime. Every handler process is waited for as soon as it ends, so none lingers.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/open_url.h"

namespace bs::services {

class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open", std::string query = "xdg-mime")
        : program_(std::move(program)), query_(std::move(query)) {}
    void open(const std::string& url) override;
    bool hasHandlerFor(const std::string& url) const override;

private:
    // Exit statuses of handlers that failed, logged at the next open (the waiting threads do not log).
    struct Ended {
        std::mutex mutex;
        std::vector<int> failures;
    };
    void reportEnded();
    std::string program_, query_;
    std::shared_ptr<Ended> ended_ = std::make_shared<Ended>();
};

}  // namespace bs::services
