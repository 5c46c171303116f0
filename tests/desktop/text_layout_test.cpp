// Text layout with the baked font: decoding, glyph fallback, alignment, line feeds and size.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/gl/text_layout.h"

namespace bs::gl {
namespace {

// Starts inside out, so the first quad folded in replaces all four sides. With no quads it stays
// that way, x1 less than x0.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Joins whole glyph cells, their padding included, so the result is a little larger than the
// visible ink.
Box extent(const std::vector<GlyphQuad>& quads) {
    Box b;
    for (const GlyphQuad& q : quads) {
        b.x0 = std::min(b.x0, q.x0), b.y0 = std::min(b.y0, q.y0);
        b.x1 = std::max(b.x1, q.x1), b.y1 = std::max(b.y1, q.y1);
    }
    return b;
}

// The rectangle spans x 100 to 700 and y 50 to 250, so centred text sits around (400, 150).
UiText label(std::string text, TextAlign align = TextAlign::Center, float size = 40) {
    UiText t;
    t.rect = {100, 50, 600, 200};
    t.text = std::move(text);
    t.pixelSize = size;
    t.align = align;
    return t;
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    // Two-byte example: C3 gives 3 and A9 gives 0x29, and 3 << 6 | 0x29 is 0xE9. In the last case
    // 0x28 cannot continue E2, so only E2 is replaced and 0x28 is read afresh as '('; A1 is then a
    // stray.
    const std::vector<Case> cases = {
        {"Ab1", {'A', 'b', '1'}},
        {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        {"\xE2\x80\xA6", {0x2026}},
        {"\xF0\x9F\x8E\x89!", {0x1F389, '!'}},
        {"a\x80z", {'a', 0xFFFD, 'z'}},          // stray continuation byte
        {"a\xC3", {'a', 0xFFFD}},                // cut short at the end
        {"\xE2\x28\xA1x", {0xFFFD, '(', 0xFFFD, 'x'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

TEST(TextLayout, MissingGlyphsShowAsQuestionMarks) {
    const BakedFont& font = bakedFont();
    ASSERT_NE(findGlyph(font, 'A'), nullptr);
    EXPECT_EQ(findGlyph(font, 'A')->codepoint, uint32_t('A'));
    // The fallback is a real glyph entry, not null; the assertion guards the dereference below.
    ASSERT_NE(findGlyph(font, 0x4E00), nullptr);
    EXPECT_EQ(findGlyph(font, 0x4E00)->codepoint, uint32_t('?'));
    EXPECT_EQ(findGlyph(font, 0xE9)->codepoint, 0xE9u) << "Latin-1 is baked";
}

TEST(TextLayout, AlignsEachLineInsideItsRectangle) {
    const BakedFont& font = bakedFont();
    const UiText t = label("Coins");
    // Measured from the font, so the expected edges follow it. A width of 100 would put the left
    // edge at 100, 350 or 600 for left, centre and right.
    const float width = lineWidth(font, decodeUtf8(t.text), t.pixelSize);
    ASSERT_GT(width, 0);
    struct Case {
        TextAlign align;
        float expectedLeft;
    };
    for (const Case& c : {Case{TextAlign::Left, t.rect.x}, Case{TextAlign::Center, t.rect.x + (t.rect.w - width) / 2},
                          Case{TextAlign::Right, t.rect.x + t.rect.w - width}}) {
        const Box b = extent(layoutText(font, label("Coins", c.align)));
        // Glyph cells carry the distance-field padding, so allow a few pixels either side.
        EXPECT_NEAR(b.x0, c.expectedLeft, 6.0f) << int(c.align);
        EXPECT_NEAR(b.x1, c.expectedLeft + width, 8.0f) << int(c.align);
    }
}

TEST(TextLayout, LineFeedsStackLinesOneLineHeightApartAroundTheMiddle) {
    const BakedFont& font = bakedFont();
    const UiText one = label("001/600");
    const UiText two = label("Level \n001/600");
    const std::vector<GlyphQuad> single = layoutText(font, one), stacked = layoutText(font, two);
    ASSERT_EQ(single.size(), 7u);
    // Also guards the iterator arithmetic below, which takes the last seven quads as the second
    // line and the first five as "Level".
    ASSERT_EQ(stacked.size(), 5u + 7u) << "the space draws nothing";
    // The second line of the pair sits half a line below where the single line sits.
    const std::vector<GlyphQuad> secondLine(stacked.end() - 7, stacked.end());
    // At size 40 the single line is centred on y 150 and the pair on 130 and 170, so the second
    // line is 20 lower.
    EXPECT_NEAR(extent(secondLine).y0 - extent(single).y0, one.pixelSize / 2, 0.5f);
    const std::vector<GlyphQuad> firstLine(stacked.begin(), stacked.begin() + 5);
    EXPECT_NEAR(extent(secondLine).y0 - extent(firstLine).y0, one.pixelSize, 3.0f) << "'L' and '0' are both cap height";
    // Centred on the rectangle's middle.
    const Box all = extent(stacked);
    EXPECT_NEAR((all.y0 + all.y1) / 2, one.rect.y + one.rect.h / 2, one.pixelSize * 0.2f);
}

TEST(TextLayout, ScalesWithThePixelSize) {
    const BakedFont& font = bakedFont();
    const auto text = decodeUtf8("Restart");
    EXPECT_NEAR(lineWidth(font, text, 64), 2 * lineWidth(font, text, 32), 1e-3f);
    const Box small = extent(layoutText(font, label("Restart", TextAlign::Center, 32)));
    const Box large = extent(layoutText(font, label("Restart", TextAlign::Center, 64)));
    // Heights are compared, not positions, because centring moves the top and bottom edges as the
    // size grows.
    EXPECT_NEAR(large.y1 - large.y0, 2 * (small.y1 - small.y0), 0.5f);
}

TEST(TextLayout, NothingToDrawGivesNoQuads) {
    const BakedFont& font = bakedFont();
    EXPECT_TRUE(layoutText(font, label("")).empty());
    EXPECT_TRUE(layoutText(font, label("   \n ")).empty());
    // A size of zero or less must give an empty list, not collapsed or mirrored quads.
    EXPECT_TRUE(layoutText(font, label("Level", TextAlign::Center, 0)).empty());
    EXPECT_TRUE(layoutText(font, label("Level", TextAlign::Center, -5)).empty());
}

}  // namespace
}  // namespace bs::gl
