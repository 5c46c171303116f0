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
    std::string body;   // also on a non-2xx answer: the server's reason
    std::string error;  // why not ok, one line
    int transferCode = 0;  // libcurl's code for a transfer that failed (no connection, timeout, cut short)
};

HttpResult httpGet(const std::string& url, const HttpLimits& limits);
// A POST with what a database's http interface asks for: basic authentication (the password goes in
// the request's header only, never in the address, so it is in no log line or error text), a content
// type, and the body gzip-compressed when asked.
struct HttpPost {
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string user, password;  // user "": no authentication
    bool gzip = false;
};
HttpResult httpPost(const std::string& url, const HttpPost& post, const HttpLimits& limits);

// `%`-encodes everything but unreserved characters, for a query parameter.
std::string urlEncode(const std::string& text);
// `text` gzip-compressed (a whole gzip member); empty when compression failed.
std::string gzipCompress(const std::string& text);

bool isHttpAddress(const std::string& source);

}  // namespace bs::services
