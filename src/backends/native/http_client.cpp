/*
 * Runs one http request at a time on the calling thread, with GET and POST sharing the same path.
 * perform() sets up a fresh libcurl handle, blocks in the transfer, frees the handle and turns the
 * outcome into an HttpResult. While it blocks, libcurl calls onData to gather the answer and
 * onProgress to look at the cancel flag; both reach perform()'s state through one Transfer. A POST
 * may pass its body through gzipCompress first.
 */
#include "backends/native/http_client.h"

#include <curl/curl.h>
#include <zlib.h>

#include <cctype>
#include <mutex>

namespace bs::services {

namespace {

// Lives on perform()'s stack, which is long enough because the callbacks run only inside
// curl_easy_perform.
struct Transfer {
    std::string body;
    int64_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so `body` never grows past the limit: with 65000 bytes held and a
    // limit of 65536, a chunk of 600 is refused whole.
    if (int64_t(t.body.size() + n) > t.maxBytes) {
        t.tooLarge = true;
        return 0;  // ends the transfer
    }
    t.body.append(data, n);
    return n;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform() reports as
// "cancelled".
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->load() ? 1 : 0;
}

HttpResult perform(const std::string& url, const HttpPost* post, const HttpLimits& limits) {
    static std::once_flag once;
    // Worker threads may make their first requests together; call_once lets one initialize libcurl
    // while the others wait.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start an http request";
        return result;
    }
    Transfer t{{}, limits.maxBytes, false, limits.cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.timeoutSeconds * 1000));
    // Turns down an answer whose announced length is too big before its body is read; onData
    // covers answers that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only when this is 0, so cancelling depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ballsort3d");
    // Declared outside the block because libcurl keeps a pointer to the POST body, not a copy; it
    // must live until the transfer ends.
    std::string compressed;
    if (post) {
        const std::string* body = &post->body;
        if (post->gzip) {
            compressed = gzipCompress(post->body);
            if (compressed.empty()) {
                curl_easy_cleanup(curl);
                result.error = "cannot compress the request";
                return result;
            }
            body = &compressed;
            headers = curl_slist_append(headers, "Content-Encoding: gzip");
        }
        headers = curl_slist_append(headers, ("Content-Type: " + post->contentType).c_str());
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
        // The size is given explicitly because compressed data can contain zero bytes, where a
        // string length would stop.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
        if (!post->user.empty()) {
            // Sent on the first request only: a redirect elsewhere does not carry them on.
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(curl, CURLOPT_USERNAME, post->user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, post->password.c_str());
            curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
        }
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    result.transferCode = int(code);
    // The handle refers to this list during the transfer, so it is freed only afterwards; a null
    // list from a GET is fine.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested first because a transfer ended by onData comes back as a plain write error, which
    // would hide the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else if (code != CURLE_OK) {
        // errorText is our own buffer, so it can still be read after the handle is gone; it may be
        // empty, and then the general text for the code is used.
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status < 200 || result.status > 299) {
        result.error = "the server answered " + std::to_string(result.status);
        result.body = std::move(t.body);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

}  // namespace

HttpResult httpGet(const std::string& url, const HttpLimits& limits) { return perform(url, nullptr, limits); }

HttpResult httpPost(const std::string& url, const HttpPost& post, const HttpLimits& limits) {
    return perform(url, &post, limits);
}

// Works byte by byte: "a b" becomes "a%20b", and a two-byte UTF-8 letter becomes two escapes. The
// unsigned type keeps bytes above 127 valid for isalnum and as indexes into `hex`.
std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string gzipCompress(const std::string& text) {
    z_stream z{};
    // 15 + 16: a gzip header and trailer around the deflate stream, as Content-Encoding: gzip wants.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete;
    // the string is then cut to the bytes written.
    std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Even empty text compresses to a header and trailer, so an empty result can only mean
    // failure.
    return rc == Z_STREAM_END ? out : std::string();
}

bool isHttpAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

}  // namespace bs::services
