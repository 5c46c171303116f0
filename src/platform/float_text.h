// Single-precision numbers as text, the shortest form that reads back to the same float.
#pragma once

#include <charconv>
#include <string>
#ifdef __EMSCRIPTEN__
#include <cmath>
#include <cstdlib>
#include <sstream>
#endif

namespace bs {

inline std::string floatText(float value) {
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser toolchain's C++ library has no floating-point to_chars: the fewest significant
    // digits that read back to the same float, written without an exponent where it is a whole number.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, result.ptr);
    }
    std::string text;
    for (int digits = 1; digits <= 9; ++digits) {
        std::ostringstream out;
        out.precision(digits);
        out << value;
        text = out.str();
        if (std::strtof(text.c_str(), nullptr) == value) break;
    }
    return text;
#else
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

}  // namespace bs
