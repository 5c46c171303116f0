// The text font as the build bakes it: a signed-distance glyph atlas plus metrics.
// tools/fontbake writes the one definition of bakedFont() into the build folder, so no font file
// is read at run time and the browser build carries the same glyphs.
#pragma once

#include <cstdint>

namespace bs::gl {

struct BakedGlyph {
    uint32_t codepoint;
    uint16_t x, y, w, h;   // cell in the atlas, pixels
    int16_t xOffset;       // cell's left edge relative to the pen, pixels at bake size
    int16_t yOffset;       // cell's top edge relative to the baseline (negative is up)
    float advance;         // pen advance, pixels at bake size
};

struct BakedKerning {
    uint32_t first, second;
    float adjust;          // added to the advance of `first`, pixels at bake size
};

struct BakedFont {
    int atlasWidth = 0, atlasHeight = 0;
    const uint8_t* atlas = nullptr;   // one byte per pixel; 128 is the glyph edge
    const BakedGlyph* glyphs = nullptr;  // sorted by codepoint
    int glyphCount = 0;
    const BakedKerning* kerning = nullptr;  // sorted by (first, second)
    int kerningCount = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels at bake size; descent is negative
    float distanceRange = 0;  // pixels at bake size from the edge to value 0 (or 255)
};

const BakedFont& bakedFont();

}  // namespace bs::gl
