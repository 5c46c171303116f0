/*
 * Walks through JSON text without parsing it and rewrites only the numbers that become infinite as
 * a double. The scan tracks whether it is inside a string, cuts out each run of number characters
 * outside strings, and lets overflows judge the run. Malformed text passes through as it is, so
 * the JSON reader still meets it and refuses it.
 */
#include "backends/services/json_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace bs::services {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberChar(char c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// True for a well-formed JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool wellFormed(std::string_view t) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        // A leading zero ends the integer part: for "012" i stops at 1, and the final length check
        // refuses the token.
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

bool overflows(std::string_view token) {
    if (!wellFormed(token)) return false;
    const std::string copy(token);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // ERANGE can also be set for a result too small, as for 1e-400, so only infinity marks a
    // number as too large.
    return errno == ERANGE && std::isinf(value);
}

}  // namespace

std::string saturateHugeNumbers(const std::string& json) {
    std::string out;  // built only once a number has to change
    size_t copied = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character as well, so \" does not end the string. After a
                // final backslash i passes the end, and the loop condition stops the scan.
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < json.size() && isNumberChar(json[end])) ++end;
        const std::string_view token(json.data() + i, end - i);
        if (overflows(token)) {
            out.append(json, copied, i - copied);
            out += token[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
            copied = end;
        }
        i = end;
    }
    // A replacement sets copied to at least 1, so 0 means that none was made.
    if (copied == 0) return json;
    out.append(json, copied, std::string::npos);
    return out;
}

}  // namespace bs::services
