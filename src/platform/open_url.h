// Opening an address with the device's handler for it (the store link). A host provides it as a
// service (UrlOpener); the game does not learn whether the address could be opened.
#pragma once

#include <string>
#include <vector>

namespace bs {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

// Remembers every address: the headless host, tests and the simulator read them.
class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

}  // namespace bs
