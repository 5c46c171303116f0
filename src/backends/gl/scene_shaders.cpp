// The 3D shaders. Colours are authored for the screen, so lighting works on them directly.
#include "backends/gl/scene_shaders.h"

#include "backends/gl/ball_symbols.h"

namespace bs::gl::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_position;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    v_position = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

// x^n for the large n of highlights without pow: (1 - n (1 - x) / 8)^8 tends to exp(-n (1 - x)),
// which is close to x^n where a highlight shows.
#define BS_SHARP \
    "float sharp(float x, float n) {\n" \
    "    float t = max(1.0 - n * (1.0 - x) * 0.125, 0.0);\n" \
    "    t *= t;\n" \
    "    t *= t;\n" \
    "    return t * t;\n" \
    "}\n"

// Light rig shared by the lit and glass shaders: the frame's sun, a soft hemisphere and a studio
// highlight above and left of the viewer that gives every ball its glossy spot.
#define BS_LIGHTING_COMMON \
    "uniform vec3 u_eye;\n" \
    "uniform vec3 u_lightDirection;\n" /* the way the light travels */ \
    "uniform vec3 u_studioLight;\n"    /* towards the studio highlight */ \
    "uniform vec3 u_sky;\n" \
    "uniform vec3 u_ground;\n" \
    BS_SHARP

// The normal of the side of the surface the eye sees, for fragment shaders.
#define BS_FACING_NORMAL "vec3 facingNormal(vec3 n) { n = normalize(n); return gl_FrontFacing ? n : -n; }\n"

// The lit surface colour of `base` with glossiness `gloss`, for normal n and the way v to the eye
// (both unit, n facing the eye), and how far it has melted into the horizon; shared by the lit
// meshes, the floor and the spheres.
#define BS_LIT_COLOUR \
    BS_LIGHTING_COMMON \
    "uniform vec3 u_horizon;\n" \
    "uniform vec2 u_haze;   // distances where the haze starts and where it is complete\n" \
    "// Far surfaces melt into the horizon, so the floor's far edge never cuts the sky.\n" \
    "float hazeAt(float distance) { return smoothstep(u_haze.x, u_haze.y, distance); }\n" \
    "vec3 litColorOf(vec3 n, vec3 v, float haze, vec3 base, float gloss) {\n" \
    "    vec3 l = -u_lightDirection;\n" \
    "    // The studio light keeps the side the player sees lit wherever the scene's sun stands.\n" \
    "    float sun = max(dot(n, l), 0.0);\n" \
    "    float studio = max(dot(n, u_studioLight), 0.0);\n" \
    "    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);\n" \
    "    vec3 lit = base * (ambient * 0.42 + sun * 0.28 + studio * 0.50);\n" \
    "    float power = mix(12.0, 90.0, gloss);\n" \
    "    float specular = sharp(dot(n, normalize(l + v)), power) * 0.45\n" \
    "                   + sharp(dot(n, normalize(u_studioLight + v)), power * 1.6) * 0.75;\n" \
    "    float rim = 1.0 - clamp(dot(n, v), 0.0, 1.0);\n" \
    "    rim *= rim * rim;\n" \
    "    // Highlights blend towards white rather than add, so a flat facet caught by the light keeps\n" \
    "    // a trace of its colour.\n" \
    "    lit = mix(min(lit, vec3(1.0)), vec3(1.0), clamp(specular * gloss, 0.0, 0.85)) + u_sky * rim * 0.2 * gloss;\n" \
    "    return mix(min(lit, vec3(1.0)), u_horizon, haze);\n" \
    "}\n"

// The same for the material of a draw.
#define BS_LIT_SHADE \
    BS_LIT_COLOUR \
    "uniform vec4 u_color;\n" \
    "uniform float u_gloss;\n" \
    "vec3 litColor(vec3 n, vec3 v, float haze) { return litColorOf(n, v, haze, u_color.rgb, u_gloss); }\n"

const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 v_position;
in vec3 v_normal;
in vec2 v_uv;
uniform mat4 u_world;
uniform float u_symbol;  // a ball's colour-blind symbol, 0 for none
)" BS_LIT_SHADE BS_FACING_NORMAL BS_BALL_SYMBOLS R"(
out vec4 fragColor;
void main() {
    vec3 toEye = u_eye - v_position;
    float distance = length(toEye);
    // A ball theme's mesh is a unit across before its scale: the symbol lies on the side facing
    // the eye, as on a round ball.
    vec3 center = u_world[3].xyz;
    vec3 fromCenter = (v_position - center) / (0.5 * length(u_world[0].xyz));
    vec3 forward = normalize(center - u_eye);
    float symbol = dot(fromCenter, forward) < 0.0 ? u_symbol : 0.0;
    vec3 base = withSymbol(u_color.rgb, symbol, symbolFace(fromCenter, forward));
    fragColor = vec4(litColorOf(facingNormal(v_normal), toEye / distance, hazeAt(distance), base, u_gloss), u_color.a);
}
)";

// Lit at the corners and blended across each triangle, for broad matte surfaces cut finely enough
// that nothing of the light is lost between corners (the floor): the fragments cost next to nothing.
const char* const kCornerLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
)" BS_LIT_SHADE R"(
out vec4 v_color;
void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    vec3 toEye = u_eye - world.xyz;
    float distance = length(toEye);
    v_color = vec4(litColor(normalize(u_normalMatrix * a_normal), toEye / distance, hazeAt(distance)), u_color.a);
    gl_Position = u_viewProjection * world;
}
)";

const char* const kCornerLitFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

// Spheres drawn as octagons that face the eye and cover their outlines, all of a frame's in one
// draw (one instance each); the fragment shader finds where the eye's ray meets the sphere, and
// shades and depth-tests that point: a perfectly round ball for six triangles.
const char* const kSphereVertex = R"(#version 300 es
layout(location = 3) in vec4 a_sphere;  // centre, radius
layout(location = 4) in vec4 a_color;   // colour, glossiness
layout(location = 5) in float a_symbol; // colour-blind symbol, 0 for none
uniform mat4 u_viewProjection;
uniform vec3 u_eye;
uniform vec2 u_haze;
out vec3 v_position;
flat out vec4 v_sphere;
flat out vec4 v_color;
flat out float v_haze;
flat out float v_symbol;
void main() {
    // An octagon round the unit circle, as six triangles fanned from its first corner: little
    // more than the circle, so few fragments are shaded only to be thrown away.
    int corner = gl_VertexID % 3 == 0 ? 0 : gl_VertexID / 3 + gl_VertexID % 3;
    float angle = 0.39269908 + 0.78539816 * float(corner);
    vec2 c = vec2(cos(angle), sin(angle)) * 1.0823922;
    vec3 center = a_sphere.xyz;
    float radius = a_sphere.w;
    vec3 toCenter = center - u_eye;
    float d = length(toCenter);
    // A ball is small against the haze's distances: one value for all of it.
    v_haze = smoothstep(u_haze.x, u_haze.y, d);
    vec3 forward = toCenter / d;
    vec3 right = normalize(cross(forward, abs(forward.y) < 0.99 ? vec3(0, 1, 0) : vec3(1, 0, 0)));
    vec3 up = cross(right, forward);
    // The rays that graze the sphere cross the octagon's plane this far from the centre.
    float reach = radius * d / sqrt(max(d * d - radius * radius, 1e-6)) * 1.02;
    v_position = center + (right * c.x + up * c.y) * reach;
    v_sphere = a_sphere;
    v_color = a_color;
    v_symbol = a_symbol;
    gl_Position = u_viewProjection * vec4(v_position, 1.0);
}
)";

const char* const kSphereFragment = R"(#version 300 es
precision highp float;
in vec3 v_position;
flat in vec4 v_sphere;
flat in vec4 v_color;
flat in float v_haze;
flat in float v_symbol;
uniform mat4 u_viewProjection;
)" BS_LIT_COLOUR BS_BALL_SYMBOLS R"(
out vec4 fragColor;
void main() {
    vec3 ray = normalize(v_position - u_eye);
    // The ray is followed from the octagon's point, which lies on it close to the ball: from the
    // eye, far off behind a narrow view, the squared distances would swamp the ball's own size.
    vec3 fromCenter = v_position - v_sphere.xyz;
    float b = dot(ray, fromCenter);
    float disc = b * b - dot(fromCenter, fromCenter) + v_sphere.w * v_sphere.w;
    if (disc < 0.0) discard;
    vec3 p = v_position + ray * (-b - sqrt(disc));
    vec4 clip = u_viewProjection * vec4(p, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    vec3 n = (p - v_sphere.xyz) / v_sphere.w;
    vec3 base = withSymbol(v_color.rgb, v_symbol, symbolFace(n, normalize(v_sphere.xyz - u_eye)));
    fragColor = vec4(litColorOf(n, -ray, v_haze, base, v_color.a), 1.0);
}
)";

// Glass: the tint and how opaque it is are worked out at the corners (they change slowly across a
// tube and fast only at its outline, where the columns crowd together on the screen); the sharp
// highlights need the normal of every pixel.
const char* const kGlassVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in mat4 a_world;   // one per tube: the tubes of a theme go in one draw
layout(location = 7) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_color;
uniform float u_alpha;
)" BS_LIGHTING_COMMON R"(
out vec3 v_normal;
out vec3 v_sunHalf;     // halfway between the eye and each light, for the highlights
out vec3 v_studioHalf;
out vec4 v_tint;
void main() {
    vec4 world = a_world * vec4(a_position, 1.0);
    vec3 n = normalize(a_normalMatrix * a_normal);
    vec3 v = normalize(u_eye - world.xyz);
    // A wall is judged by how squarely it faces the eye round the tube's axis, whatever the height
    // the eye looks from: seen from high above, the front wall is still face-on and clear, not a
    // grazing sheet that hides the balls behind it. The base and the mouth's ring, which face
    // along the axis, by how they face the eye.
    vec3 axis = normalize(vec3(a_world[1]));
    vec3 across = v - axis * dot(v, axis);
    float aroundAxis = abs(dot(n, across)) * inversesqrt(max(dot(across, across), 1e-6));
    float facing = mix(aroundAxis, abs(dot(n, v)), abs(dot(n, axis)));
    float rim = 1.0 - facing;
    float edge = rim * rim;
    // Face-on the glass barely tints what is behind it; towards the silhouette it turns a deeper
    // blue and more opaque, which is what outlines a tube against the white floor.
    vec3 edgeColor = u_color.rgb * vec3(0.62, 0.78, 0.92);
    v_tint = vec4(mix(u_color.rgb, edgeColor, edge), u_alpha * 0.2 + edge * 0.6);
    v_normal = n;
    v_sunHalf = normalize(v - u_lightDirection);
    v_studioHalf = normalize(v + u_studioLight);
    gl_Position = u_viewProjection * world;
}
)";

const char* const kGlassFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_sunHalf;
in vec3 v_studioHalf;
in vec4 v_tint;
uniform float u_gloss;
)" BS_FACING_NORMAL BS_SHARP R"(
out vec4 fragColor;
void main() {
    vec3 n = facingNormal(v_normal);
    float specular = (sharp(dot(n, v_sunHalf), 140.0) * 0.9 + sharp(dot(n, v_studioHalf), 60.0) * 0.7) * u_gloss;
    fragColor = vec4(min(v_tint.rgb + vec3(specular), vec3(1.0)), clamp(v_tint.a + specular, 0.0, 0.95));
}
)";

// The water swells along its normal with the time; what changes slowly across the sheet (the way
// to the eye, the sun's half vector, the haze) is worked out at the corners, and only the facets'
// own tilt per pixel.
const char* const kWaterVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform float u_time;
uniform float u_wave;   // how far the surface swells along its normal
uniform float u_hole;   // 1: the sheet at a fixed swell, for the static layer's hole
uniform float u_holeSwell;
uniform vec3 u_eye;
uniform vec3 u_lightDirection;
uniform vec2 u_haze;
out vec3 v_position;
out vec3 v_up;          // the sheet's own normal
out vec3 v_toEye;
out vec3 v_half;        // halfway between the eye and the sun
out float v_haze;
void main() {
    vec3 p = a_position;
    float swell = sin(p.x * 0.33 + u_time * 1.1) * 0.55
                + sin(p.z * 0.41 - u_time * 0.8 + p.x * 0.17) * 0.45
                + sin((p.x + p.z) * 0.9 + u_time * 1.7) * 0.2;
    p += a_normal * mix(swell, u_holeSwell, u_hole) * u_wave;
    vec4 world = u_world * vec4(p, 1.0);
    vec3 toEye = u_eye - world.xyz;
    float distance = length(toEye);
    v_position = world.xyz;
    v_up = normalize(u_normalMatrix * a_normal);
    v_toEye = toEye / distance;
    v_half = normalize(v_toEye - u_lightDirection);
    v_haze = smoothstep(u_haze.x * 1.5, u_haze.y * 2.5, distance);
    gl_Position = u_viewProjection * world;
}
)";

const char* const kWaterFragment = R"(#version 300 es
precision highp float;
in vec3 v_position;
in vec3 v_up;
in vec3 v_toEye;
in vec3 v_half;
in float v_haze;
uniform vec4 u_color;
uniform vec4 u_fresColor;
uniform vec3 u_horizon;
uniform float u_hole;
out vec4 fragColor;
void main() {
    // The static layer keeps the water's place empty (nothing, no cover) and draws it each frame.
    if (u_hole > 0.5) {
        fragColor = vec4(0.0);
        return;
    }
    // Facets: the normal of the triangle itself, for the low-poly look.
    vec3 n = normalize(cross(dFdx(v_position), dFdy(v_position)));
    float facing = dot(n, v_toEye);
    if (facing < 0.0) {
        n = -n;
        facing = -facing;
    }
    float fresnel = 1.0 - min(facing, 1.0);
    fresnel *= fresnel * fresnel;
    vec3 base = mix(u_color.rgb, u_fresColor.rgb, clamp(fresnel * 1.4, 0.0, 1.0));
    // Shade each facet by how it tilts away from the sheet's own plane, so the low-poly pattern
    // reads at any view angle and light direction.
    float shade = 0.97 + 0.9 * dot(n - v_up, v_half);
    // A glint where a facet mirrors the sun: (1 - 70 (1 - x) / 8)^8 is close to x^70 there.
    float glint = max(1.0 - 70.0 * (1.0 - dot(n, v_half)) * 0.125, 0.0);
    glint *= glint;
    glint *= glint;
    vec3 c = base * shade + vec3(glint * glint * 0.35);
    fragColor = vec4(mix(c, u_horizon, v_haze), u_color.a);
}
)";

const char* const kFlatFragment = R"(#version 300 es
precision highp float;
in vec3 v_position;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
out vec4 fragColor;
void main() { fragColor = u_color; }
)";

// All of a frame's contact shadows in one draw, one instance each.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 3) in vec3 a_center;
layout(location = 4) in vec2 a_radius;  // across x and z
uniform mat4 u_viewProjection;
out vec2 v_offset;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    v_offset = corners[gl_VertexID];
    gl_Position = u_viewProjection * vec4(a_center + vec3(v_offset.x * a_radius.x, 0.0, v_offset.y * a_radius.y), 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 v_offset;
uniform float u_strength;
out vec4 fragColor;
void main() {
    float d = length(v_offset);
    float a = (1.0 - smoothstep(0.25, 1.0, d)) * u_strength;
    fragColor = vec4(0.12, 0.18, 0.30, a);
}
)";

const char* const kSkyVertex = R"(#version 300 es
out float v_height;
void main() {
    // One triangle that covers the screen; v_height is 0 at the bottom edge, 1 at the top.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in float v_height;
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(u_bottom, u_top, smoothstep(0.0, 1.0, v_height)), 1.0); }
)";

}  // namespace bs::gl::shaders
