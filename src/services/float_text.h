// Single-precision numbers as text, the shortest form that reads back to the same float.
#pragma once

#include <charconv>
#include <string>

namespace bs {

inline std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace bs
