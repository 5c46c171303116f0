// Opens an address in a new browser tab (the store link) with window.open. The address reaches the
// page as data only, never as script; the same addresses are refused as on the desktop.
#pragma once

#include "platform/open_url.h"

namespace bs::web {

class BrowserUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
    // A page cannot learn whether the device has a store application: only web addresses count as
    // handled, so the rate prompt opens the store's web page (which offers the store app itself).
    bool hasHandlerFor(const std::string& url) const override;
};

}  // namespace bs::web
