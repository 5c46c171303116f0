// CIEDE2000 against the published test pairs (Sharma, Wu and Dalal 2005), which cover the formula's
// awkward corners: hue angles across 0 and 360 degrees, the mean hue near 275, grey, and pairs far
// apart; and sRGB to CIELAB at a few known colours.
#include <gtest/gtest.h>

#include "colour_difference.h"

namespace bs::colour {
namespace {

TEST(ColourDifference, Ciede2000MatchesThePublishedPairs) {
    struct Pair {
        Lab x, y;
        double difference;
    };
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) EXPECT_NEAR(ciede2000(p.x, p.y), p.difference, 1e-4) << p.x.l << " " << p.x.a << " " << p.x.b;
}

TEST(ColourDifference, SrgbToLabAtKnownColours) {
    struct Case {
        Color srgb;
        Lab lab;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {100, 0, 0}},
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0, 1}, {53.24, 80.09, 67.20}},
        {{0, 0, 1, 1}, {32.30, 79.19, -107.86}},
        {{0.5f, 0.5f, 0.5f, 1}, {53.39, 0, 0}},
    };
    for (const Case& c : cases) {
        const Lab lab = labFromSrgb(c.srgb);
        EXPECT_NEAR(lab.l, c.lab.l, 0.05);
        EXPECT_NEAR(lab.a, c.lab.a, 0.05);
        EXPECT_NEAR(lab.b, c.lab.b, 0.05);
    }
}

}  // namespace
}  // namespace bs::colour
