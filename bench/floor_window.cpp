// ballsort-floor-window: the least a frame can cost on this machine, for the desktop benchmark to
// measure the game against. A window of the game's kind (SDL2, OpenGL ES 3, no multisampling, no
// vsync) that clears and draws one full-screen quad with a one-line shader, then presents.
//
//   ballsort-floor-window --windowed W H --frames N
//
// Prints one JSON line like the game's --bench-frames: the frame's median and its parts, when the
// window was open and the first frame on the screen (ms from main; the wall clock too), and the
// peak resident memory after drawing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/desktop/desktop_window.h"
#include "backends/desktop/frame_timing.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/shader_program.h"
#include "platform/log.h"

namespace {

const char* const kVertex = R"(#version 300 es
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.92, 0.94, 0.98, 1.0); }
)";

int usage() {
    std::fprintf(stderr, "usage: ballsort-floor-window --windowed W H --frames N\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const double launchedMs = bs::desktop::nowMs();
    int width = 540, height = 960, frames = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--windowed" && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    if (width < 64 || height < 64 || frames < 1) return usage();
    bs::log().setListener([](const bs::LogLine& line) {
        if (line.level == bs::LogLevel::Error) std::fprintf(stderr, "error: %s\n", line.text.c_str());
    });

    bs::desktop::DesktopWindow window;
    bs::desktop::WindowOptions options;
    options.title = "Ball Sort - floor";
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.maxFps = 0;
    options.multisamples = 0;
    if (!window.open(options)) return 1;
    const double windowMs = bs::desktop::nowMs() - launchedMs;
    bs::gl::ShaderProgram program;
    if (!program.build("floor", kVertex, kFragment)) return 1;
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    const bs::desktop::DrawableSize size = window.drawableSize();

    const auto draw = [&] {
        glViewport(0, 0, size.width, size.height);
        glClearColor(0.55f, 0.78f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.use();
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    };
    draw();
    window.swap();
    glFinish();
    const int64_t firstFrameNs = bs::desktop::wallClockNs();
    const double firstFrameMs = bs::desktop::nowMs() - launchedMs;

    bs::desktop::FrameRecord record;
    for (int i = 0; i < frames; ++i) {
        bs::desktop::FrameParts parts;
        double t = bs::desktop::nowMs();
        const auto lap = [&t](double& part) {
            const double now = bs::desktop::nowMs();
            part = now - t;
            t = now;
        };
        window.pollEvents();
        draw();
        lap(parts.issue);
        glFinish();
        lap(parts.raster);
        window.swap();
        lap(parts.present);
        record.add(parts);
    }
    std::printf("{\"width\":%d,\"height\":%d,%s,\"launch_window_ms\":%.1f,\"first_frame_ms\":%.1f,"
                "\"first_frame_unix_ns\":%lld,\"peak_rss_kib\":%ld}\n",
                size.width, size.height, record.jsonFields().c_str(), windowMs, firstFrameMs, (long long)firstFrameNs,
                bs::desktop::peakResidentKiB());
    glDeleteVertexArrays(1, &vertexArray);
    return 0;
}
