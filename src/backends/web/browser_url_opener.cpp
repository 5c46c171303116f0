#include "backends/web/browser_url_opener.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace {

// Schemes whose "address" is a page or a script made from the text itself: in a browser they would
// run, so they are no store link.
bool carriesScript(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "javascript" || scheme == "data" || scheme == "vbscript" || scheme == "blob" || scheme == "file";
}

// 1 when the browser opened a tab; 0 when it blocked the pop-up or has no window.
EM_JS(int, bsOpenUrl, (const char* address), {
    try {
        // With noopener the browser returns null even when it opened the tab; only a throw is a refusal.
        window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace bs::web {

bool BrowserUrlOpener::hasHandlerFor(const std::string& url) const {
    const std::string scheme = urlScheme(url);
    return scheme == "https" || scheme == "http";
}

void BrowserUrlOpener::open(const std::string& url) {
    // Only addresses: nothing the browser could take for a script or a page of this site.
    if (url.empty() || url[0] == '-' || url.find("://") == std::string::npos ||
        carriesScript(url)) {
        log().error("open url: refused \"" + url + "\", not an address");
        return;
    }
    if (bsOpenUrl(url.c_str()) == 0) {
        log().error("open url: the browser would not open " + url);
        return;
    }
    log().info("open url: window.open " + url);
}

}  // namespace bs::web
