// The colour-blind symbols drawn on the balls, as GLSL ES 3.00 for the ball shaders: twelve simple
// shapes, one per ball colour, each a signed distance (negative inside) on the ball's face as the
// eye sees it (-1..1 across the ball). A material's "_Symbol" picks one (1 to 12; 0 draws none).
// The symbol is inked into the ball's own colour before lighting, so it takes the ball's shading,
// highlight and haze; dark ink on light balls and light ink on dark ones.
//
// Implements: [x] twelve shapes apart in outline, not only in size: disc, triangle up, corner (an L), plus,
//                 diamond, cross, ring, bar, two upright bars, two flat bars, triangle down,
//                 star
//             [x] edges smoothed over one pixel at any size on the screen
#pragma once

#define BS_BALL_SYMBOLS \
    "float symbolBox(vec2 p, vec2 b) {\n" \
    "    vec2 d = abs(p) - b;\n" \
    "    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);\n" \
    "}\n" \
    "// An equilateral triangle of half side r round its middle, pointing up.\n" \
    "float symbolTriangle(vec2 p, float r) {\n" \
    "    const float k = 1.7320508;\n" \
    "    p.x = abs(p.x) - r;\n" \
    "    p.y = p.y + r / k;\n" \
    "    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;\n" \
    "    p.x -= clamp(p.x, -2.0 * r, 0.0);\n" \
    "    return -length(p) * sign(p.y);\n" \
    "}\n" \
    "// A five-pointed star of outer radius r; rf sets how deep its notches are.\n" \
    "float symbolStar(vec2 p, float r, float rf) {\n" \
    "    const vec2 k1 = vec2(0.809016994, -0.587785252);\n" \
    "    const vec2 k2 = vec2(-0.809016994, -0.587785252);\n" \
    "    p.x = abs(p.x);\n" \
    "    p -= 2.0 * max(dot(k1, p), 0.0) * k1;\n" \
    "    p -= 2.0 * max(dot(k2, p), 0.0) * k2;\n" \
    "    p.x = abs(p.x);\n" \
    "    p.y -= r;\n" \
    "    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);\n" \
    "    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);\n" \
    "    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);\n" \
    "}\n" \
    "float symbolDistance(int id, vec2 p) {\n" \
    "    if (id == 1) return length(p) - 0.36;\n" \
    "    if (id == 2) return symbolTriangle(p + vec2(0.0, 0.12), 0.50);\n" \
    "    if (id == 3) return min(symbolBox(p + vec2(0.20, 0.0), vec2(0.12, 0.40)), symbolBox(p + vec2(0.0, 0.28), vec2(0.32, 0.12)));\n" \
    "    if (id == 4) return min(symbolBox(p, vec2(0.46, 0.13)), symbolBox(p, vec2(0.13, 0.46)));\n" \
    "    if (id == 5) { vec2 q = abs(p); return (q.x + q.y - 0.50) * 0.7071068; }\n" \
    "    if (id == 6) {\n" \
    "        vec2 q = vec2(p.x + p.y, p.x - p.y) * 0.7071068;\n" \
    "        return min(symbolBox(q, vec2(0.48, 0.12)), symbolBox(q, vec2(0.12, 0.48)));\n" \
    "    }\n" \
    "    if (id == 7) return abs(length(p) - 0.34) - 0.10;\n" \
    "    if (id == 8) return symbolBox(p, vec2(0.46, 0.17));\n" \
    "    if (id == 9) return min(symbolBox(p - vec2(0.19, 0.0), vec2(0.10, 0.40)), symbolBox(p + vec2(0.19, 0.0), vec2(0.10, 0.40)));\n" \
    "    if (id == 10) return min(symbolBox(p - vec2(0.0, 0.19), vec2(0.40, 0.10)), symbolBox(p + vec2(0.0, 0.19), vec2(0.40, 0.10)));\n" \
    "    if (id == 11) return symbolTriangle(vec2(p.x, 0.12 - p.y), 0.50);\n" \
    "    return symbolStar(p, 0.52, 0.45);\n" \
    "}\n" \
    "// `base` with symbol `id` inked in at the point `face` of the ball's face (nothing for id 0).\n" \
    "vec3 withSymbol(vec3 base, float id, vec2 face) {\n" \
    "    float pixel = length(fwidth(face));\n" \
    "    if (id < 0.5) return base;\n" \
    "    // A little below the middle and a little smaller: on a stack seen from above, the ball over\n" \
    "    // it hides the top of a ball's face.\n" \
    "    float d = symbolDistance(int(id + 0.5), (face + vec2(0.0, 0.16)) / 0.86) * 0.86;\n" \
    "    float cover = 1.0 - smoothstep(-pixel * 0.75, pixel * 0.75, d);\n" \
    "    float light = dot(base, vec3(0.299, 0.587, 0.114));\n" \
    "    vec3 ink = light > 0.45 ? base * 0.16 : mix(base, vec3(1.0), 0.88);\n" \
    "    return mix(base, ink, cover);\n" \
    "}\n" \
    "// Where the point n of a unit ball seen from the way `forward` lies on its face as the eye sees it.\n" \
    "vec2 symbolFace(vec3 n, vec3 forward) {\n" \
    "    vec3 right = normalize(cross(forward, abs(forward.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));\n" \
    "    return vec2(dot(n, right), dot(n, cross(right, forward)));\n" \
    "}\n"
