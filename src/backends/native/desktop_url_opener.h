// Opens an address with the desktop's handler for it: xdg-open, given the address as its one
// argument (no shell ever sees it). The game does not learn whether it worked; failures are logged.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/open_url.h"

namespace bs::services {

class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUrlOpener() override;
    void open(const std::string& url) override;

private:
    void reap(bool wait);
    std::string program_;
    std::mutex mutex_;
    std::vector<pid_t> children_;
};

}  // namespace bs::services
