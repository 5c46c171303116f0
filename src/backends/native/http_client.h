// Small blocking http(s) requests through libcurl, for the services' worker threads: certificate
// checks on, only http and https (redirects included), a whole-request timeout, a size limit on the
// answer, and a way to give up early when the service is stopping.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace bs::services {

struct HttpLimits {
    double timeoutSeconds = 10;
    int64_t maxBytes = 64 * 1024;
    const std::atomic<bool>* cancel = nullptr;  // set: the request ends at once
};

struct HttpResult {
    bool ok = false;  // a 2xx answer within the limits
    long status = 0;
    std::string body;
    std::string error;  // why not ok, one line
};

HttpResult httpGet(const std::string& url, const HttpLimits& limits);
HttpResult httpPostJson(const std::string& url, const std::string& body, const HttpLimits& limits);

bool isHttpAddress(const std::string& source);

}  // namespace bs::services
