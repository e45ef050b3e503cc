// What the asset generator's pictures share: colours, noise, empty images (painting.h).
#include "tools/assetgen/painting.h"

#include <algorithm>
#include <cmath>

namespace drevalo::assetgen {
namespace {

// Provides colour blending, repeatable noise and blank images. For noise, Hash2 gives each
// whole-number point a fixed value, ValueNoise blends the four points around a position, and Fbm
// adds up several such layers. Nothing keeps state, so the same coordinates and seed give the same
// result in whatever order pixels are painted.
double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

int To8(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Integer hash -> [0, 1). Our own, so clouds never change with a library.
double Hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ (seed + 1u) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Uses 24 bits over 2^24, so the result stays below 1.
    return double(h & 0xFFFFFFu) / double(0x1000000);
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not truncation, keeps cells continuous below zero: -0.3 falls in cell -1 with
    // fraction 0.7.
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int xi = int(fx0), yi = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    // These weights have zero slope at 0 and 1, so no creases show along cell borders.
    const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const double a = Hash2(xi, yi, seed), b = Hash2(xi + 1, yi, seed);
    const double c = Hash2(xi, yi + 1, seed), d = Hash2(xi + 1, yi + 1, seed);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

} // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Smoothstep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

QRgb ToRgb(Rgb c) {
    return qRgb(To8(c.r), To8(c.g), To8(c.b));
}

double Fbm(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each layer gets its own seed, or the layers would repeat one pattern at different sizes.
        sum += amp * ValueNoise(x, y, seed + std::uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights (0.5 + 0.25 + 0.125 = 0.875 for three octaves) keeps the
    // range independent of the octave count.
    return sum / norm;
}

double Dither(int x, int y) {
    return Hash2(x, y, 7777u) - 0.5;
}

QImage NewImage(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

QImage OpaqueImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

} // namespace drevalo::assetgen
