// The UI shaders. Shapes are distance functions, so every sprite stays sharp at any size and
// needs no image file.
#include "backends/gl/ui_shaders.h"

namespace bs::gl::shaders {

// Places pixel rectangles, glyphs and confetti on the screen in the vertex stages and works out
// their colour and coverage in the fragment stages. kQuadVertex serves both kQuadFragment and
// kTextureFragment, so its outputs must keep the names and types those two read. Pixels count from
// the top left while clip space points up, hence the flipped y: on a 200 by 100 screen, pixel (50,
// 25) becomes (-0.5, 0.5). Each source has to begin with its #version line, so nothing may come
// between the opening parenthesis and it.
const char* const kQuadVertex = R"(#version 300 es
uniform vec4 u_rect;    // x, y, width, height in pixels
uniform vec2 u_screen;
out vec2 v_local;       // pixels from the rectangle's top left
out vec2 v_uv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    vec2 c = corners[gl_VertexID];
    v_local = c * u_rect.zw;
    v_uv = c;
    vec2 px = u_rect.xy + v_local;
    gl_Position = vec4(px.x / u_screen.x * 2.0 - 1.0, 1.0 - px.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Distances are negative inside a shape, and cover() turns -0.5, 0 and 0.5 pixels into 1, 0.5 and
// 0. Sprites work in units of half the shorter side with y up, so on a 100 pixel quad one pixel is
// 0.02; scaling p, as the coin's star does by 1.55, means scaling the pixel too. A box radius is
// capped at half the shorter side: 30 on a 40 pixel high quad becomes 20. The shine's centre runs
// from -0.2 at 0.6 to 1.2 at 0.96, starting and ending outside the quad. Unmatched sprite numbers
// draw the gear.
const char* const kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec2 v_uv;
uniform vec4 u_rect;
uniform vec4 u_color;
uniform float u_radius;
uniform float u_fill;
uniform int u_sprite;
uniform float u_shine;  // < 0: none; 0.6 .. 0.96 sweeps a highlight band across the sprite
out vec4 fragColor;

float box(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float capsule(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-0.809016994, -0.587785252);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float gear(vec2 p) {
    float a = atan(p.y, p.x);
    float teeth = clamp(cos(a * 8.0) * 3.0, -1.0, 1.0) * 0.5 + 0.5;
    float outer = length(p) - (0.70 + 0.22 * teeth);
    return max(outer, -(length(p) - 0.30));
}
float hand(vec2 p) {
    float d = capsule(p, vec2(-0.12, -0.05), vec2(-0.12, 0.72), 0.16);          // pointing finger
    d = min(d, box(p - vec2(0.08, -0.42), vec2(0.36, 0.34), 0.16));             // palm
    d = min(d, capsule(p, vec2(-0.28, -0.36), vec2(-0.56, -0.02), 0.13));      // thumb
    d = min(d, capsule(p, vec2(0.12, -0.10), vec2(0.12, 0.02), 0.14));          // folded fingers
    d = min(d, capsule(p, vec2(0.34, -0.14), vec2(0.34, -0.04), 0.13));
    return d;
}

// Coverage of a shape from its distance, one pixel of soft edge.
float cover(float d, float pixel) { return clamp(0.5 - d / pixel, 0.0, 1.0); }

void main() {
    vec2 size = u_rect.zw;
    if (v_local.x > u_fill * size.x + 0.5) discard;
    vec4 color = u_color;
    float alpha;
    if (u_sprite == 0) {
        float r = min(u_radius, min(size.x, size.y) * 0.5);
        alpha = cover(box(v_local - size * 0.5, size * 0.5, r), 1.0);
    } else {
        float unit = min(size.x, size.y) * 0.5;
        vec2 p = (v_local - size * 0.5) / unit;
        p.y = -p.y;
        float pixel = 1.0 / unit;
        float d;
        if (u_sprite == 1) {
            d = length(p) - 0.98;
        } else if (u_sprite == 2) {
            d = length(p) - 0.96;
            float r = length(p);
            vec3 gold = vec3(1.0, 0.80, 0.22);
            vec3 c = mix(gold * 0.80, gold, smoothstep(0.86, 0.84, r));
            float mark = star(p * 1.55, 0.62, 0.5);
            c = mix(c, vec3(1.0, 0.93, 0.55), cover(mark, pixel * 1.55));
            c += vec3(0.25) * smoothstep(0.55, 0.0, length(p - vec2(-0.35, 0.4))) * 0.6;
            color.rgb *= c;
        } else if (u_sprite == 3) {
            float outline = hand(p);
            d = outline - 0.07;
            color.rgb = mix(color.rgb * 0.25, color.rgb, cover(outline + 0.0, pixel));
        } else if (u_sprite == 6) {
            // The pressing hand: a little smaller about the fingertip, with a ripple ring there.
            vec2 tip = vec2(-0.12, 0.80);
            float outline = hand((p - tip) / 0.9 + tip) * 0.9;
            float ring = abs(length(p - tip) - 0.22) - 0.04;
            d = min(outline - 0.07, ring);
            color.rgb = mix(color.rgb * 0.25, color.rgb, cover(min(outline, ring), pixel));
        } else if (u_sprite == 4) {
            d = star(p * 1.04, 1.0, 0.48) - 0.02;
        } else {
            d = gear(p);
        }
        alpha = cover(d, pixel);
    }
    if (u_shine >= 0.0) {
        float along = (v_local.x / size.x + v_local.y / size.y) * 0.5;
        float at = (u_shine - 0.6) / 0.36 * 1.4 - 0.2;
        color.rgb = mix(color.rgb, vec3(1.0), 0.65 * smoothstep(0.12, 0.0, abs(along - at)));
    }
    fragColor = vec4(color.rgb, color.a * alpha);
}
)";

// Locations 0 and 1 must match the attributes set up in UiPass::init(). u_offset shifts the whole
// label, which lets the rim and the glyphs share one vertex buffer.
const char* const kTextVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;  // pixels, origin top left
layout(location = 1) in vec2 a_uv;
uniform vec2 u_screen;
uniform vec2 u_offset;
out vec2 v_uv;
void main() {
    vec2 px = a_position + u_offset;
    v_uv = a_uv;
    gl_Position = vec4(px.x / u_screen.x * 2.0 - 1.0, 1.0 - px.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The atlas stores 0.5 at a glyph's outline and more inside. fwidth() fits the soft edge to the
// size on screen, and its floor keeps the two smoothstep limits apart where the distance is flat.
// Growing by 0.17 moves the edge out to 0.33, which is how the rim shows around the glyphs.
const char* const kTextFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_atlas;
uniform vec4 u_color;
uniform float u_softness;  // extra blur in distance units, for the shadow
uniform float u_grow;      // how far the shape is thickened, in distance units
out vec4 fragColor;
void main() {
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d) * 0.75, 1e-3) + u_softness;
    float edge = 0.5 - u_grow;
    float alpha = smoothstep(edge - w, edge + w, d);
    fragColor = vec4(u_color.rgb, u_color.a * alpha);
}
)";

// Texture rows are stored top first and v_uv is (0, 0) at the top left, so no flip is needed. The
// tint multiplies alpha as well: half of a half-clear texel gives 0.25.
const char* const kTextureFragment = R"(#version 300 es
precision highp float;
in vec2 v_local;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * u_color; }
)";

// Each instance is one piece, so attributes 3 to 5 must advance per instance, not per vertex. Spin
// and flutter come only from gl_InstanceID and u_time, with no stored state, so a piece must keep
// its index or its motion jumps. The flip squeezes the height between 0.0825 and 0.55 of the
// width, so a piece never vanishes edge-on, and dims the colour to between half and full. Corners
// span -1 to 1, hence the 0.5 on a_size.
const char* const kConfettiVertex = R"(#version 300 es
layout(location = 3) in vec3 a_center;
layout(location = 4) in float a_size;
layout(location = 5) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_time;
out vec4 v_color;
out vec2 v_corner;
float hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vec2 c = corners[gl_VertexID];
    float id = float(gl_InstanceID);
    float spin = hash(id) * 6.2832 + u_time * (2.0 + 3.0 * hash(id + 7.0));
    float flip = cos(u_time * (3.0 + 4.0 * hash(id + 3.0)) + id);
    vec2 shape = c * vec2(1.0, 0.55 * max(abs(flip), 0.15));
    vec2 turned = vec2(shape.x * cos(spin) - shape.y * sin(spin), shape.x * sin(spin) + shape.y * cos(spin));
    vec3 world = a_center + (u_right * turned.x + u_up * turned.y) * a_size * 0.5;
    v_color = vec4(a_color.rgb * (0.75 + 0.25 * flip), a_color.a);
    v_corner = c;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// All six corners of a piece carry the same colour, so interpolation leaves it flat.
const char* const kConfettiFragment = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_corner;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

}  // namespace bs::gl::shaders
