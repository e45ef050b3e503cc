#pragma once

// What the pictures of the asset generator share: colour arithmetic, value noise and empty
// images.

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace drevalo::assetgen {

struct Rgb {
    double r, g, b;
};

// From a (t = 0) to b (t = 1).
Rgb Mix(Rgb a, Rgb b, double t);
double Smoothstep(double e0, double e1, double x);
// Each channel rounded and clamped to 0..255.
QRgb ToRgb(Rgb c);
// Fractal noise in [0, 1).
double Fbm(double x, double y, std::uint32_t seed, int octaves = 4);
// Blue-noise-ish dither of +-0.5 level: hides 8-bit steps in long gradients.
double Dither(int x, int y);
// A transparent ARGB image.
QImage NewImage(int w, int h);
// A black RGB image.
QImage OpaqueImage(int w, int h);

} // namespace drevalo::assetgen
