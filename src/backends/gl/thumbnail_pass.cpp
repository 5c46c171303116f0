// Pictures drawn once into textures: a draw list rendered off screen, read back and registered
// under a name that UI quads can show as their sprite (the theme buttons' pictures).
#include <algorithm>
#include <cmath>

#include "backends/gl/framebuffer_pixels.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/mesh_cache.h"
#include "backends/gl/scene_pass.h"
#include "backends/gl/ui_pass.h"
#include "platform/log.h"

namespace bs::gl {

void GlRenderer::renderToTexture(const std::string& name, int width, int height, const DrawList& list) {
    if (!ready_ || width <= 0 || height <= 0) return;
    GLuint framebuffer = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        clearToCamera(list, width, height);
        scene_->draw(list, *meshes_);
        ui_->setTexture(name, width, height, readFramebuffer(width, height));
    } else {
        log().error("renderer: no off-screen target for the picture " + name);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &framebuffer);
}

void GlRenderer::renderToTextureWhenShown(const std::string& name, int width, int height,
                                          std::function<DrawList()> picture) {
    pendingPictures_[name] = {width, height, std::move(picture)};
}

void GlRenderer::renderPicturesShownIn(const DrawList& list) {
    if (pendingPictures_.empty()) return;
    for (const UiItem& item : list.ui) {
        if (item.kind != UiItem::Kind::Quad || item.quad.sprite.empty()) continue;
        const auto it = pendingPictures_.find(item.quad.sprite);
        if (it == pendingPictures_.end()) continue;
        const PendingPicture p = std::move(it->second);
        pendingPictures_.erase(it);
        // At the screen's pixel density: no smaller than the quad that first shows it (a phone's
        // screen has two or three pixels to a point), up to 1024 pixels a side.
        const float shown = std::max(item.quad.rect.w / float(p.width), item.quad.rect.h / float(p.height));
        const float grow = std::clamp(shown, 1.0f, 1024.0f / float(std::max(p.width, p.height)));
        renderToTexture(item.quad.sprite, int(std::ceil(float(p.width) * grow)), int(std::ceil(float(p.height) * grow)),
                        p.picture());
    }
}

}  // namespace bs::gl
