// A small picture the game writes itself (the fade overlay's single pixel). Pixels are rewritten
// in place; the renderer uploads them again whenever the revision moves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bs {

class Texture {
public:
    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height), rgba_(size_t(width * height * 4), 0) {}

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    uint64_t revision() const { return revision_; }

    // Channels 0..1, clamped; no allocation.
    void setPixel(int x, int y, const Color& c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p = &rgba_[size_t((y * width_ + x) * 4)];
        const float channels[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        ++revision_;
    }
    Color pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
        const uint8_t* p = &rgba_[size_t((y * width_ + x) * 4)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    uint64_t revision_ = 0;
};

}  // namespace bs
