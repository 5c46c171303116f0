// The vertex shader of a pass that covers the whole target with one quad (six vertices, no vertex
// buffer), handing the fragment shader the target's coordinates 0..1 as v_uv.
#pragma once

namespace bs::gl {

inline constexpr const char* kFullScreenVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    v_uv = corners[gl_VertexID];
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace bs::gl
