// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ssim.h"

#include <algorithm>
#include <cmath>

namespace {

// Scores how alike two 8-bit luma planes are by averaging a similarity over the pixels whose 11×11
// window lies wholly inside the picture. Rasters are first reduced to luma; the plane version of
// compare then cuts the window centres into bands of rows, and bandSsim weights each band
// horizontally, then vertically, and returns a plain sum. The division by the number of centres
// comes once, at the end. Both inputs must have the same size, since one width and height describe
// the two.
constexpr int Radius = 5;
constexpr double C1 = (0.01 * 255) * (0.01 * 255);
constexpr double C2 = (0.03 * 255) * (0.03 * 255);

// One-dimensional weights: applied along rows and then columns they equal the full 11×11 Gaussian,
// with 22 weighted samples per moment instead of 121.
struct Kernel
{
    float w[2 * Radius + 1];
    Kernel()
    {
        double sum = 0;
        for (int i = -Radius; i <= Radius; ++i)
            sum += w[i + Radius] = float(std::exp(-(i * i) / (2 * 1.5 * 1.5)));
        // Scaled to sum to 1, so that a flat area's weighted mean is its own value.
        for (float &v : w)
            v = float(v / sum);
    }
};

// Gaussian-weighted sums over the valid windows of one band of rows, for the five moments.
double bandSsim(const uint8_t *a, const uint8_t *b, int width, int y0, int y1, const Kernel &k)
{
    const int outW = width - 2 * Radius;
    // Five planes one after another, each with Radius extra rows above and below the band: at
    // width 100, a 64-row band needs 74 rows, so 7400 floats a plane. The outer Radius columns
    // stay zero and are not read.
    std::vector<float> h(std::size_t(5) * std::size_t(width) * std::size_t(y1 - y0 + 2 * Radius));
    const std::size_t plane = std::size_t(width) * std::size_t(y1 - y0 + 2 * Radius);
    // Horizontal pass for the rows the band's windows touch.
    for (int y = y0 - Radius; y < y1 + Radius; ++y) {
        const uint8_t *ra = a + std::size_t(y) * width;
        const uint8_t *rb = b + std::size_t(y) * width;
        float *out = h.data() + std::size_t(y - y0 + Radius) * width;
        for (int x = Radius; x < width - Radius; ++x) {
            float sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int i = -Radius; i <= Radius; ++i) {
                const float va = ra[x + i], vb = rb[x + i], w = k.w[i + Radius];
                sa += w * va;
                sb += w * vb;
                saa += w * va * va;
                sbb += w * vb * vb;
                sab += w * va * vb;
            }
            out[x] = sa;
            out[plane + x] = sb;
            out[2 * plane + x] = saa;
            out[3 * plane + x] = sbb;
            out[4 * plane + x] = sab;
        }
    }
    double total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = Radius; x < Radius + outW; ++x) {
            double m[5] = {};
            for (int i = -Radius; i <= Radius; ++i) {
                const float *col = h.data() + std::size_t(y - y0 + Radius + i) * width + x;
                const float w = k.w[i + Radius];
                for (int p = 0; p < 5; ++p)
                    m[p] += w * col[p * plane];
            }
            // Variance is the mean of the squares less the square of the mean, and covariance
            // likewise. C1 and C2 keep the quotient finite where both windows are black or flat.
            const double ma = m[0], mb = m[1];
            const double va = m[2] - ma * ma, vb = m[3] - mb * mb, cov = m[4] - ma * mb;
            total += ((2 * ma * mb + C1) * (2 * cov + C2)) / ((ma * ma + mb * mb + C1) * (va + vb + C2));
        }
    }
    return total;
}

} // namespace

std::vector<uint8_t> Ssim::luma(const Raster &raster)
{
    std::vector<uint8_t> out(std::size_t(raster.width()) * std::size_t(raster.height()));
    const int channels = raster.channels();
    for (int y = 0; y < raster.height(); ++y) {
        const uint8_t *row = raster.row(y);
        uint8_t *to = out.data() + std::size_t(y) * raster.width();
        if (channels == 1) {
            std::copy(row, row + raster.width(), to);
            continue;
        }
        for (int x = 0; x < raster.width(); ++x) {
            const uint8_t *p = row + x * channels;
            // libjpeg's own fixed-point RGB to Y: a JPEG's Y plane is this, to the bit.
            uint32_t v = (19595u * p[0] + 38470u * p[1] + 7471u * p[2] + 32768u) >> 16;
            // Blends onto white, rounding to nearest: luma 100 at alpha 128 gives (12800 + 32385 +
            // 127) / 255 = 177.
            if (channels == 4)
                v = (v * p[3] + 255u * (255u - p[3]) + 127u) / 255u;
            to[x] = uint8_t(v);
        }
    }
    return out;
}

double Ssim::compare(const uint8_t *a, const uint8_t *b, int width, int height)
{
    if (width <= 2 * Radius || height <= 2 * Radius) {
        // Too small for a window: one window over everything.
        double ma = 0, mb = 0, n = double(width) * height;
        for (int i = 0; i < width * height; ++i)
            ma += a[i], mb += b[i];
        ma /= n, mb /= n;
        double va = 0, vb = 0, cov = 0;
        for (int i = 0; i < width * height; ++i)
            va += (a[i] - ma) * (a[i] - ma), vb += (b[i] - mb) * (b[i] - mb), cov += (a[i] - ma) * (b[i] - mb);
        va /= n, vb /= n, cov /= n;
        return ((2 * ma * mb + C1) * (2 * cov + C2)) / ((ma * ma + mb * mb + C1) * (va + vb + C2));
    }
    static const Kernel kernel;
    double total = 0;
    constexpr int Band = 64; // rows per band: bounded memory on any size
    // The last band is cut short: at height 200 the centres are rows 5 to 194, in bands of 64, 64
    // and 62.
    for (int y = Radius; y < height - Radius; y += Band)
        total += bandSsim(a, b, width, y, std::min(y + Band, height - Radius), kernel);
    return total / (double(width - 2 * Radius) * double(height - 2 * Radius));
}

double Ssim::compare(const Raster &a, const Raster &b)
{
    const std::vector<uint8_t> la = luma(a), lb = luma(b);
    return compare(la.data(), lb.data(), a.width(), a.height());
}
