// Single-precision numbers as text, the shortest form that reads back to the same float.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bs {

inline std::string floatText(float value) {
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser toolchain's C++ library has no floating-point to_chars: the fewest significant
    // digits that read back to the same float, written without an exponent where it is a whole number.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", double(value));
        return buffer;
    }
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
#else
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

}  // namespace bs
