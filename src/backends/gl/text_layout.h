// Laying out a UI label with the baked font. Pure arithmetic, so it is tested without a GPU.
//
// Implements:
//  [x] UTF-8 decoding; malformed bytes become U+FFFD, glyphs the font lacks show as '?'
//  [x] kerning from the baked pair table
//  [x] line feeds; each line aligned left, centred or right in the rectangle
//  [x] the block of lines centred vertically; UiText::pixelSize is the line height
#pragma once

#include <string_view>
#include <vector>

#include "backends/gl/baked_font.h"
#include "platform/draw_list.h"

namespace bs::gl {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, origin top left
    float u0, v0, u1, v1;  // atlas coordinates, 0..1
};

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// The glyph for a code point, or the font's '?' when the font lacks it.
const BakedGlyph* findGlyph(const BakedFont& font, uint32_t codepoint);

// Width in pixels of one line (no line feeds) at line height `pixelSize`.
float lineWidth(const BakedFont& font, const std::vector<uint32_t>& line, float pixelSize);

std::vector<GlyphQuad> layoutText(const BakedFont& font, const UiText& text);

}  // namespace bs::gl
