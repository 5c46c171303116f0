// Glyph placement from the baked metrics.
#include "backends/gl/text_layout.h"

#include <algorithm>

namespace bs::gl {
namespace {

// Stands in for each byte that decodeUtf8 cannot use. findGlyph then shows it as '?' if the font
// has no glyph for it.
constexpr uint32_t kReplacement = 0xFFFD;

// The pixel size is the height of a whole line, gap included, not of a capital letter. Descent is
// negative below the baseline, so subtracting it adds to the height: ascent 800, descent -200 and
// gap 250 make 1250, and 25 pixels give a scale of 0.02. A font without a positive line height
// gives 0, on which layoutText returns no quads.
float scaleFor(const BakedFont& font, float pixelSize) {
    const float fontLine = font.ascent - font.descent + font.lineGap;
    return fontLine > 0 ? pixelSize / fontLine : 0;
}

// A binary search, so the table must be sorted by first codepoint, then by second. The result is
// in unscaled font units, and 0 for a pair not listed.
float kerning(const BakedFont& font, uint32_t first, uint32_t second) {
    const BakedKerning* begin = font.kerning;
    const BakedKerning* end = font.kerning + font.kerningCount;
    const BakedKerning* it = std::lower_bound(begin, end, std::pair{first, second}, [](const BakedKerning& k, const auto& key) {
        return k.first != key.first ? k.first < key.first : k.second < key.second;
    });
    return it != end && it->first == first && it->second == second ? it->adjust : 0;
}

std::vector<std::vector<uint32_t>> splitLines(const std::vector<uint32_t>& text) {
    // Starting with one line means empty text still counts as a line, and "a\n" gives two, the
    // second empty but still taking up height in the block.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const auto lead = uint8_t(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1Fu;
        else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0Fu;
        else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07u;
        // The whole sequence must fit before its bytes are read. A stray continuation byte leaves
        // extra at 0 and fails here too.
        bool ok = extra > 0 && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto next = uint8_t(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so decoding picks up again at the very next byte; a
            // cut-off E2 82 gives two replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Needs the glyphs sorted by codepoint. Null when the font has neither the codepoint nor '?', so
// callers must check.
const BakedGlyph* findGlyph(const BakedFont& font, uint32_t codepoint) {
    const BakedGlyph* begin = font.glyphs;
    const BakedGlyph* end = font.glyphs + font.glyphCount;
    const auto at = [&](uint32_t cp) -> const BakedGlyph* {
        const BakedGlyph* it =
            std::lower_bound(begin, end, cp, [](const BakedGlyph& g, uint32_t c) { return g.codepoint < c; });
        return it != end && it->codepoint == cp ? it : nullptr;
    };
    if (const BakedGlyph* g = at(codepoint)) return g;
    return at('?');
}

// Must add up advances and kerning just as layoutText moves its pen, or centred and right-aligned
// lines land off their place.
float lineWidth(const BakedFont& font, const std::vector<uint32_t>& line, float pixelSize) {
    const float s = scaleFor(font, pixelSize);
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const BakedGlyph* g = findGlyph(font, line[i]);
        if (!g) continue;
        width += g->advance;
        if (i + 1 < line.size()) width += kerning(font, g->codepoint, line[i + 1]);
    }
    return width * s;
}

std::vector<GlyphQuad> layoutText(const BakedFont& font, const UiText& text) {
    std::vector<GlyphQuad> quads;
    const float s = scaleFor(font, text.pixelSize);
    // Also keeps the atlas divisions below from dividing by zero.
    if (s <= 0 || font.atlasWidth <= 0 || font.atlasHeight <= 0) return quads;
    const auto lines = splitLines(decodeUtf8(text.text));
    const float lineHeight = text.pixelSize;
    // Text taller than the rectangle makes this offset negative, so it spills equally above and
    // below.
    const float blockTop = text.rect.y + (text.rect.h - lineHeight * float(lines.size())) * 0.5f;
    // The glyphs' ascent-to-descent span sits in the middle of each line.
    const float baselineInLine = (lineHeight - (font.ascent - font.descent) * s) * 0.5f + font.ascent * s;
    const float invW = 1.0f / float(font.atlasWidth), invH = 1.0f / float(font.atlasHeight);

    for (size_t row = 0; row < lines.size(); ++row) {
        const auto& line = lines[row];
        const float width = lineWidth(font, line, text.pixelSize);
        float pen = text.rect.x;
        if (text.align == TextAlign::Center) pen += (text.rect.w - width) * 0.5f;
        else if (text.align == TextAlign::Right) pen += text.rect.w - width;
        const float baseline = blockTop + lineHeight * float(row) + baselineInLine;
        for (size_t i = 0; i < line.size(); ++i) {
            const BakedGlyph* g = findGlyph(font, line[i]);
            if (!g) continue;
            // A glyph without a picture, such as a space, gets no quad but still moves the pen.
            if (g->w > 0 && g->h > 0) {
                GlyphQuad q;
                q.x0 = pen + float(g->xOffset) * s;
                q.y0 = baseline + float(g->yOffset) * s;
                q.x1 = q.x0 + float(g->w) * s;
                q.y1 = q.y0 + float(g->h) * s;
                q.u0 = float(g->x) * invW;
                q.v0 = float(g->y) * invH;
                q.u1 = float(g->x + g->w) * invW;
                q.v1 = float(g->y + g->h) * invH;
                quads.push_back(q);
            }
            pen += g->advance * s;
            if (i + 1 < line.size()) pen += kerning(font, g->codepoint, line[i + 1]) * s;
        }
    }
    return quads;
}

}  // namespace bs::gl
