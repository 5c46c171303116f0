/*
 * Turns sRGB colours into CIELAB and measures how different two of them look. labFromSrgb undoes
 * the sRGB gamma, goes to XYZ by a matrix and applies the Lab curve; ciede2000 takes two such
 * results and weights their lightness, chroma and hue differences by where the pair lies in the
 * space. Hues are kept in degrees and turned into radians only for the sines and cosines.
 */
#include "colour_difference.h"

#include <cmath>
#include <numbers>

namespace bs::colour {

namespace {

constexpr double kPi = std::numbers::pi;

double linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double labCurve(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

double degrees(double radians) { return radians * 180 / kPi; }
double radians(double degrees) { return degrees * kPi / 180; }

// Hue angle in degrees, 0..360.
double hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

Lab labFromSrgb(const Color& c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing x and z by the white point brings sRGB white to about 1 on all three axes, hence L
    // near 100 and a and b near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    // Stretches a by up to half for near-grey pairs; at high mean chroma g falls towards 0.
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dL = y.l - x.l, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        // Takes the short way round the circle: from hue 350 to 10 gives -340, which becomes 20.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double lMean = (x.l + y.l) / 2, cpMean = (cp1 + cp2) / 2;
    double hMean = hp1 + hp2;
    // A grey has hue 0, so the plain sum is already the other colour's hue. Otherwise the mean
    // lies on the shorter arc: 350 and 20 sum to 370 and give 5, not 185.
    if (cp1 * cp2 != 0) {
        if (std::fabs(hp1 - hp2) <= 180) hMean /= 2;
        else hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

}  // namespace bs::colour
