/*
 * Extracts and lower-cases the scheme before an address's first colon, giving an empty string if
 * it is malformed.
 */
#include "platform/open_url.h"

#include <cctype>

namespace bs {

std::string urlScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // Digits and punctuation may not come first, so "1a:" has no scheme.
        const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme += char(std::tolower(c));
    }
    return scheme;
}

}  // namespace bs
