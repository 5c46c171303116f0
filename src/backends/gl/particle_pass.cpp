// Streaming the frame's particles into one instance buffer and drawing them in a single call.
#include "backends/gl/particle_pass.h"

#include "backends/gl/ui_shaders.h"

namespace bs::gl {
namespace {
constexpr GLuint kCenterSlot = 3, kSizeSlot = 4, kColorSlot = 5;
// Centre 3, size 1 and colour 4 floats, in the order draw() writes them; the offsets in init()
// must follow the same order.
constexpr int kFloatsPerParticle = 8;
}  // namespace

ParticlePass::~ParticlePass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// The vertex array records the layout and the buffer's name once, so draw() only has to refill
// that buffer. It has no storage until the first draw.
bool ParticlePass::init() {
    program_.buildWhenUsed("confetti", shaders::kConfettiVertex, shaders::kConfettiFragment);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = GLsizei(kFloatsPerParticle * sizeof(float));
    glEnableVertexAttribArray(kCenterSlot);
    glVertexAttribPointer(kCenterSlot, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 moves to the next value once per instance, so all six vertices of a quad
    // share one centre.
    glVertexAttribDivisor(kCenterSlot, 1);
    glEnableVertexAttribArray(kSizeSlot);
    glVertexAttribPointer(kSizeSlot, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribDivisor(kSizeSlot, 1);
    glEnableVertexAttribArray(kColorSlot);
    glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(kColorSlot, 1);
    glBindVertexArray(0);
    return true;
}

void ParticlePass::draw(const DrawList& list) {
    if (list.particles.empty()) return;
    // clear() keeps the capacity, so memory is allocated again only when the particle count
    // outgrows it.
    instances_.clear();
    instances_.reserve(list.particles.size() * kFloatsPerParticle);
    for (const ParticleDraw& p : list.particles)
        instances_.insert(instances_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                             p.color.b, p.color.a});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);

    const Mat4& v = list.camera.view;
    program_.use();
    program_.set("u_viewProjection", list.camera.projection * v);
    // Matrices are stored by columns, so elements 0, 4 and 8 form the view's first row: the
    // camera's right in world space. The second row gives its up.
    program_.set("u_right", Vec3{v.m[0], v.m[4], v.m[8]});
    program_.set("u_up", Vec3{v.m[1], v.m[5], v.m[9]});
    program_.set("u_time", list.time);
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, a translucent particle cannot hide another one drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 over an empty 0 gives 0.5,
    // where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(list.particles.size()));
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace bs::gl
