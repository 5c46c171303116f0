// Drawing the UI items: one draw per quad, one per text label (and its shadow), blended over the
// 3D frame without depth.
#include "backends/gl/ui_pass.h"

#include <algorithm>
#include <iterator>

#include "backends/gl/baked_font.h"
#include "backends/gl/text_layout.h"
#include "backends/gl/ui_shaders.h"
#include "platform/log.h"

namespace bs::gl {

// Turns a draw list's UI items into blended triangles in screen pixels, in list order, so later
// items cover earlier ones and the overlay comes last. init() must succeed before anything is
// drawn, and a GL context must be current there, in each draw and when the destructor frees the GL
// names. setTexture() fills textures_, which drawQuad() and drawOverlay() both search by name, so
// a registered texture wins over a built-in sprite of the same name. The two public draw calls
// start with beginUi() and finish by turning depth writes back on.
UiPass::~UiPass() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (auto& [name, tex] : textures_) glDeleteTextures(1, &tex);
    if (textBuffer_) glDeleteBuffers(1, &textBuffer_);
    if (textVertexArray_) glDeleteVertexArrays(1, &textVertexArray_);
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Returns false before creating the atlas, buffer or vertex arrays, so their ids stay 0 and the
// destructor skips them.
bool UiPass::init() {
    using namespace shaders;
    // The plain quad is built now: it proves the GL can draw at all, and a launch's first frame
    // (the fade at its darkest) needs it. The rest are built when a frame first needs them.
    if (!quad_.build("ui quad", kQuadVertex, kQuadFragment)) return false;
    sprite_.buildWhenUsed("ui sprite", kQuadVertex, kSpriteFragment);
    text_.buildWhenUsed("ui text", kTextVertex, kTextFragment);
    texture_.buildWhenUsed("overlay", kQuadVertex, kTextureFragment);

    const BakedFont& font = bakedFont();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Atlas rows are packed one byte a texel. GL's default alignment of 4 would read a 510 texel
    // row as 512 bytes and slant the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth, font.atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, font.atlas);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &textVertexArray_);
    glGenBuffers(1, &textBuffer_);
    glBindVertexArray(textVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glEnableVertexAttribArray(0);
    // A vertex is x, y, u, v: 16 bytes, with the atlas coordinates from byte 8. The vertex array
    // remembers textBuffer_ from this call, so drawText() only has to refill the buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    // Quads take their corners from gl_VertexID, so they are drawn with a vertex array that has no
    // attributes enabled.
    glGenVertexArrays(1, &emptyVertexArray_);
    return true;
}

// Replacing a name keeps its GL texture and may change its size. A 2 by 2 picture needs 16 bytes;
// a shorter buffer is refused and the earlier texture stays, while extra bytes are ignored.
void UiPass::setTexture(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        log().error("renderer: texture " + name + " has no pixels for its size, ignored");
        return;
    }
    // A new name is inserted with id 0, which marks it as not generated yet.
    GLuint& tex = textures_[name];
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The index is the u_sprite value the fragment shader branches on ("coin" gives 2), so
// kSpriteNames and those branches must keep the same order.
int UiPass::spriteNumber(const std::string& name) {
    for (size_t i = 0; i < std::size(shaders::kSpriteNames); ++i)
        if (name == shaders::kSpriteNames[i]) return int(i);
    if (unknownSprites_.insert(name).second) log().error("renderer: no sprite named \"" + name + "\", drawn plain");
    return 0;
}

void UiPass::drawQuad(const UiQuad& q, float screenW, float screenH) {
    if (q.rect.w <= 0 || q.rect.h <= 0 || q.color.a <= 0 || q.fill <= 0) return;
    // A sprite named after a registered texture shows the texture (pictures rendered at start-up).
    if (const auto picture = q.sprite.empty() ? textures_.end() : textures_.find(q.sprite); picture != textures_.end()) {
        // A picture gets only the rectangle and the tint: corner radius, shine and a partial fill
        // have no effect on it.
        texture_.use();
        texture_.set("u_screen", Vec2{screenW, screenH});
        texture_.set("u_rect", q.rect.x, q.rect.y, q.rect.w, q.rect.h);
        texture_.set("u_color", q.color);
        texture_.set("u_texture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture->second);
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        return;
    }
    const int sprite = q.sprite.empty() ? 0 : spriteNumber(q.sprite);
    // Unknown names also arrive here as 0 and so use the plain program that init() has already
    // built.
    ShaderProgram& p = sprite == 0 ? quad_ : sprite_;
    p.use();
    p.set("u_screen", Vec2{screenW, screenH});
    p.set("u_rect", q.rect.x, q.rect.y, q.rect.w, q.rect.h);
    p.set("u_color", q.color);
    p.set("u_radius", q.cornerRadius);
    p.set("u_fill", q.fill);
    p.set("u_sprite", sprite);
    p.set("u_shine", q.shine);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Lays the label out once and draws the same vertices twice, first as the rim and then as the
// glyphs on top.
void UiPass::drawText(const UiText& t, float screenW, float screenH) {
    if (t.text.empty() || t.pixelSize <= 0 || t.color.a <= 0) return;
    const std::vector<GlyphQuad> quads = layoutText(bakedFont(), t);
    if (quads.empty()) return;
    textVertices_.clear();
    for (const GlyphQuad& q : quads) {
        // Two triangles share the diagonal from (x0, y0) to (x1, y1), giving 24 floats a glyph;
        // ten glyphs make 240 floats, or 60 vertices.
        const float v[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                               {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
        for (const auto& corner : v) textVertices_.insert(textVertices_.end(), std::begin(corner), std::end(corner));
    }
    glBindVertexArray(textVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(textVertices_.size() * sizeof(float)), textVertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    text_.use();
    text_.set("u_atlas", 0);
    text_.set("u_screen", Vec2{screenW, screenH});
    const auto count = GLsizei(textVertices_.size() / 4);
    // A soft rim a little below the glyphs, dark under light text and light under dark text,
    // lifts either off whatever it stands on.
    const float drop = std::max(1.0f, t.pixelSize * 0.035f);
    // Weighted by how bright each channel looks: white gives 1 and gets the dark rim, pure red
    // gives about 0.21 and gets the white one. The rim's alpha follows the text's, so both fade
    // together.
    const float lightness = 0.2126f * t.color.r + 0.7152f * t.color.g + 0.0722f * t.color.b;
    const Color rim = lightness > 0.4f ? Color{0.04f, 0.12f, 0.28f, 0.6f * t.color.a} : Color{1, 1, 1, 0.7f * t.color.a};
    // Pixel y grows downwards, so a positive offset lowers the rim: 1.4 pixels for 40 pixel text,
    // and never less than one.
    text_.set("u_offset", Vec2{0, drop});
    text_.set("u_color", rim);
    text_.set("u_softness", 0.08f);
    text_.set("u_grow", 0.17f);
    glDrawArrays(GL_TRIANGLES, 0, count);
    // Uniforms keep their values between draws, so each one the rim changed must be set again for
    // the glyphs.
    text_.set("u_offset", Vec2{0, 0});
    text_.set("u_color", t.color);
    text_.set("u_softness", 0.0f);
    text_.set("u_grow", 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// The image is stored under its own name but looked up by overlayTexture, so it is shown when the
// two are equal.
void UiPass::drawOverlay(const DrawList& list) {
    if (list.overlayTexture.empty() || list.overlayColor.a <= 0) return;
    if (const Texture* image = list.overlayImage) {
        // Rewritten in place by the game (a fade's one pixel); sent again only when it changed.
        const auto seen = uploadedRevision_.find(image->name());
        if (seen == uploadedRevision_.end() || seen->second != image->revision()) {
            setTexture(image->name(), image->width(), image->height(), image->rgba());
            // Recorded even if setTexture() refused the pixels, so a bad image is logged once per
            // revision and not every frame.
            uploadedRevision_[image->name()] = image->revision();
        }
    }
    const auto it = textures_.find(list.overlayTexture);
    if (it == textures_.end()) {
        // The fade overlay is a single colour; without a registered texture the colour is the image.
        UiQuad q;
        q.rect = {0, 0, float(list.width), float(list.height)};
        q.color = list.overlayColor;
        drawQuad(q, float(list.width), float(list.height));
        return;
    }
    texture_.use();
    texture_.set("u_screen", Vec2{float(list.width), float(list.height)});
    texture_.set("u_rect", 0.0f, 0.0f, float(list.width), float(list.height));
    texture_.set("u_color", list.overlayColor);
    texture_.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Answers true only when every pixel is known to be opaque; a needless false merely costs drawing
// what lies underneath.
bool UiPass::overlayCovers(const DrawList& list) const {
    if (list.overlayTexture.empty() || list.overlayColor.a < 1) return false;
    if (const Texture* image = list.overlayImage) {
        const std::vector<uint8_t>& rgba = image->rgba();
        // Without this the loop would find no see-through pixel in an empty image and report it as
        // covering.
        if (rgba.empty()) return false;
        // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
        for (size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) return false;
        return true;
    }
    // A named picture may be see-through; only the plain colour fade is known to cover.
    return textures_.find(list.overlayTexture) == textures_.end();
}

void UiPass::beginUi() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Flipping y in the vertex shaders turns these triangles clockwise, which GL by default counts
    // as back faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Skips list.ui altogether, so call it only when overlayCovers() is true for the same list.
void UiPass::drawCoveringOverlay(const DrawList& list) {
    beginUi();
    drawOverlay(list);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void UiPass::draw(const DrawList& list) {
    const float w = float(list.width), h = float(list.height);
    beginUi();
    for (const UiItem& item : list.ui) {
        if (item.kind == UiItem::Kind::Quad) drawQuad(item.quad, w, h);
        else drawText(item.text, w, h);
    }
    drawOverlay(list);
    glBindVertexArray(0);
    // Clearing the depth buffer obeys this mask, so leaving it off would carry old depths into the
    // next frame. The depth test, culling and blending stay as beginUi() set them.
    glDepthMask(GL_TRUE);
}

}  // namespace bs::gl
