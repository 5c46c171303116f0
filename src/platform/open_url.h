// Opening an address with the device's handler for it (the store link). A host provides it as a
// service (UrlOpener); the game does not learn whether the address could be opened.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace bs {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
    // Whether the device has a handler for the address's scheme (a "market:" link needs a store
    // application); web addresses always have one.
    virtual bool hasHandlerFor(const std::string& url) const {
        (void)url;
        return true;
    }
};

// The scheme of an address, in lower case ("market" for "market://details?id=..."), or "" when the
// text does not start with one.
std::string urlScheme(const std::string& url);

// Remembers every address: the headless host, tests and the simulator read them.
class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    bool hasHandlerFor(const std::string& url) const override {
        return std::find(schemesWithoutHandler.begin(), schemesWithoutHandler.end(), urlScheme(url)) ==
               schemesWithoutHandler.end();
    }
    std::vector<std::string> opened;
    std::vector<std::string> schemesWithoutHandler;  // a test's device without a store application
};

}  // namespace bs
