// The celebration confetti: one instanced draw of camera-facing paper bits.
//
// Implements:
//  [x] every ParticleDraw as a small quad of its size and colour, facing the camera
//  [x] a per-particle spin and flutter from DrawList::time, so confetti tumbles without CPU work
//  [x] depth-tested against the scene, no depth writes, alpha blended
#pragma once

#include <vector>

#include "backends/gl/shader_program.h"
#include "platform/draw_list.h"

namespace bs::gl {

class ParticlePass {
public:
    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    bool init();
    void draw(const DrawList& list);

private:
    ShaderProgram program_;
    GLuint vertexArray_ = 0, instanceBuffer_ = 0;
    std::vector<float> instances_;
};

}  // namespace bs::gl
