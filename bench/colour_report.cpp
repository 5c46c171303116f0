// ballsort-colour-report: how far apart the twelve ball colours look on the screen, as the
// benchmark table's rows. The real game draws level 600 (every colour, four balls of each, in
// tubes) in a window with the real renderer; the centre of every ball is read back and turned into
// CIELAB, and the smallest CIEDE2000 difference between any two colours is printed:
//   through_glass  the colour's balls standing in their tubes, seen through the glass;
//   lifted         a ball of the colour held above the tubes, with no glass in front.
// A difference of about 2 is just noticeable side by side; colours to be told apart at a glance
// want 15 or more.
//
//   ballsort-colour-report [--windowed W H] [--pairs]
//
// --pairs also lists every colour's rendered centre and the closest pairs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/desktop_window.h"
#include "backends/gl/gl_renderer.h"
#include "board/ball.h"
#include "colour_difference.h"
#include "content/bucket_layout.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "simulator.h"

namespace {

using bs::colour::Lab;

constexpr int kColours = 12;

struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    // Mean sRGB (0..1) of the 5 x 5 pixels round (x, y).
    bs::Color around(float x, float y) const {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = std::clamp(int(std::lround(x)) + dx, 0, width - 1);
                const int py = std::clamp(int(std::lround(y)) + dy, 0, height - 1);
                const uint8_t* p = &rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
                for (int k = 0; k < 3; ++k) sum[k] += p[k] / 255.0;
                ++n;
            }
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
    }
};

class Report {
public:
    Report(int width, int height) : width_(width), height_(height) {}

    bool open() {
        bs::desktop::WindowOptions options;
        options.title = "Ball Sort - colour report";
        options.width = width_;
        options.height = height_;
        options.vsync = false;
        options.maxFps = 0;
        options.multisamples = 0;
        return window_.open(options) && renderer_.init();
    }

    // The game at level 600, launched and past its first frame, in the window's size.
    bool launch() {
        const bs::desktop::DrawableSize size = window_.drawableSize();
        bs::sim::SimOptions options;
        options.seed = 1;
        options.width = size.width;
        options.height = size.height;
        simulator_ = std::make_unique<bs::sim::Simulator>(options, store_);
        return run("pref installed 1\npref tutorial_done 1\npref level 599\nlaunch\nadvance 0.5");
    }

    bool run(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        if (simulator_->run(in, out, err) == 0) return true;
        std::fprintf(stderr, "ballsort-colour-report: %s", err.str().c_str());
        return false;
    }

    Screen draw() {
        bs::DrawList list;
        simulator_->engine()->buildDrawList(list);
        renderer_.draw(list);
        Screen s;
        s.rgba = renderer_.readPixels(s.width, s.height);
        window_.swap();
        return s;
    }

    // Every ball of the board: its colour id and where its centre shows.
    struct Seen {
        int colour;
        float x, y;
        float height;  // world units above the floor
        bs::Ball* ball;
    };
    std::vector<Seen> balls() {
        std::vector<Seen> out;
        bs::Scene& scene = simulator_->engine()->scene();
        const bs::Camera* camera = scene.findComponent<bs::Camera>();
        if (!camera) return out;
        for (bs::Ball* b : scene.findComponents<bs::Ball>()) {
            float x = 0, y = 0;
            const bs::Vec3 p = b->object().position();
            if (camera->worldToScreen(p, width(), height(), x, y)) out.push_back({b->color, x, y, p.y, b});
        }
        return out;
    }

    int width() const { return window_.drawableSize().width; }
    int height() const { return window_.drawableSize().height; }

private:
    int width_, height_;
    bs::desktop::DesktopWindow window_;
    bs::gl::GlRenderer renderer_;
    bs::MemoryPreferenceStore store_;
    std::unique_ptr<bs::sim::Simulator> simulator_;
};

struct Closest {
    double difference = 1e9;
    int a = 0, b = 0;
};

Closest closestPair(const std::vector<Lab>& colours, bool list, const char* what) {
    Closest best;
    std::vector<Closest> pairs;
    for (int a = 0; a < kColours; ++a)
        for (int b = a + 1; b < kColours; ++b) {
            const double d = bs::colour::ciede2000(colours[size_t(a)], colours[size_t(b)]);
            pairs.push_back({d, a + 1, b + 1});
            if (d < best.difference) best = {d, a + 1, b + 1};
        }
    if (list) {
        std::sort(pairs.begin(), pairs.end(), [](const Closest& x, const Closest& y) { return x.difference < y.difference; });
        for (int i = 0; i < kColours; ++i) {
            const Lab& c = colours[size_t(i)];
            std::printf("# %s colour %2d: L %5.1f a %6.1f b %6.1f\n", what, i + 1, c.l, c.a, c.b);
        }
        for (size_t i = 0; i < 5 && i < pairs.size(); ++i)
            std::printf("# %s closest: colours %d and %d, %.1f\n", what, pairs[i].a, pairs[i].b, pairs[i].difference);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    bool pairs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--windowed" && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else if (a == "--pairs") {
            pairs = true;
        } else {
            std::fprintf(stderr, "usage: ballsort-colour-report [--windowed W H] [--pairs]\n");
            return 2;
        }
    }
    bs::log().setListener([](const bs::LogLine& line) {
        if (line.level == bs::LogLevel::Error) std::fprintf(stderr, "error: %s\n", line.text.c_str());
    });
    Report report(width, height);
    if (!report.open() || !report.launch()) return 1;

    // Through the glass: every ball in its tube, each colour the mean of its balls' centres.
    std::vector<Lab> inTubes(kColours);
    {
        const Screen screen = report.draw();
        std::vector<int> count(kColours, 0);
        std::vector<bs::Color> sum(kColours, bs::Color{0, 0, 0, 0});
        for (const auto& b : report.balls()) {
            if (b.colour < 1 || b.colour > kColours) continue;
            const bs::Color c = screen.around(b.x, b.y);
            bs::Color& s = sum[size_t(b.colour - 1)];
            s = {s.r + c.r, s.g + c.g, s.b + c.b, 0};
            ++count[size_t(b.colour - 1)];
        }
        for (int i = 0; i < kColours; ++i) {
            if (count[size_t(i)] == 0) {
                std::fprintf(stderr, "ballsort-colour-report: level 600 shows no ball of colour %d\n", i + 1);
                return 1;
            }
            const float n = float(count[size_t(i)]);
            const bs::Color& s = sum[size_t(i)];
            inTubes[size_t(i)] = bs::colour::labFromSrgb({s.r / n, s.g / n, s.b / n, 1});
        }
    }

    // Lifted: the first tube's top ball held above the tubes, given each colour in turn.
    std::vector<Lab> lifted(kColours);
    if (!report.run("tap #0\nadvance 0.5")) return 1;
    std::vector<Report::Seen> seen = report.balls();
    // The held ball hovers above the tubes' mouths.
    const auto held = std::find_if(seen.begin(), seen.end(), [](const auto& b) { return b.height > bs::content::kTubeHeight + 0.3f; });
    if (held == seen.end()) {
        std::fprintf(stderr, "ballsort-colour-report: tapping the first tube lifted no ball\n");
        return 1;
    }
    for (int i = 0; i < kColours; ++i) {
        held->ball->setColor(i + 1);
        const Screen screen = report.draw();
        lifted[size_t(i)] = bs::colour::labFromSrgb(screen.around(held->x, held->y));
    }

    const Closest glass = closestPair(inTubes, pairs, "through glass");
    const Closest above = closestPair(lifted, pairs, "lifted");
    const std::string prefix = "desktop/colours_" + std::to_string(report.width()) + "x" + std::to_string(report.height());
    std::printf("%-64s %14.3f %s\n", (prefix + "/min_ciede2000_through_glass").c_str(), glass.difference, "dE00");
    std::printf("%-64s %14.3f %s\n", (prefix + "/min_ciede2000_lifted").c_str(), above.difference, "dE00");
    return 0;
}
