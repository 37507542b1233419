// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Works out the crop and output size for a resize mode, then scales the pixels with a Lanczos
// filter in two separable passes. plan() decides the geometry from sizes alone, and resize()
// carries out the plan it is given. weightsFor() turns each axis of the plan into a table of
// source indices and weights; the horizontal pass uses one table to fill a float buffer, and the
// vertical pass uses the other to read it. Rounding to 8 bits happens once, at the very end.
constexpr double Lobes = 3.0;

double sinc(double x)
{
    if (x == 0)
        return 1;
    x *= M_PI;
    return std::sin(x) / x;
}

double lanczos(double x)
{
    return std::abs(x) < Lobes ? sinc(x) * sinc(x / Lobes) : 0.0;
}

// For each output position: the first source index and the normalised weights.
struct Weights
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;
    int taps = 0;
};

// sourceLimit is the whole side rather than the crop, so a filter at the crop's edge may still
// read real pixels beyond it.
Weights weightsFor(int sourceOffset, int sourceLength, int outLength, int sourceLimit)
{
    Weights w;
    const double scale = double(outLength) / sourceLength;
    // Shrinking widens the kernel so that the source pixels between two outputs contribute too,
    // which holds back aliasing; enlarging leaves it at three pixels a side. At scale 0.25 stretch
    // is 4, support 12 and taps 25.
    const double stretch = std::max(1.0, 1.0 / scale);
    const double support = Lobes * stretch;
    w.taps = int(std::ceil(support)) * 2 + 1;
    w.first.resize(std::size_t(outLength));
    w.count.resize(std::size_t(outLength));
    w.weights.assign(std::size_t(outLength) * std::size_t(w.taps), 0.f);
    for (int i = 0; i < outLength; ++i) {
        // Pixel centres lie at half positions: at scale 0.25 with no offset, output 0 is centred
        // on 2, the middle of source pixels 0 to 3.
        const double centre = sourceOffset + (i + 0.5) / scale;
        const int lo = std::max(0, int(std::floor(centre - support)));
        const int hi = std::min(sourceLimit - 1, int(std::ceil(centre + support)));
        double sum = 0;
        int n = 0;
        float *out = w.weights.data() + std::size_t(i) * w.taps;
        for (int s = lo; s <= hi && n < w.taps; ++s, ++n) {
            out[n] = float(lanczos((s + 0.5 - centre) / stretch));
            sum += out[n];
        }
        // Dividing by the sum makes the weights add up to 1 even where the picture's edge cuts the
        // window short, so flat areas keep their value.
        for (int k = 0; k < n; ++k)
            out[k] = float(out[k] / sum);
        w.first[std::size_t(i)] = lo;
        w.count[std::size_t(i)] = n;
    }
    return w;
}

} // namespace

Resizer::Plan Resizer::plan(const OutputOptions &options, int sw, int sh)
{
    Plan p{0, 0, sw, sh, sw, sh};
    const double w = options.width, h = options.height;
    switch (options.resize) {
    case OutputOptions::Resize::Off:
        return p;
    case OutputOptions::Resize::Scale: {
        const double s = std::min(1.0, w > 0 ? w / sw : h / sh);
        // A very thin side would round to 0, so it is held at 1: 10000×2 scaled to width 1000
        // gives 1000×1.
        p.width = std::max(1, int(std::lround(sw * s)));
        p.height = std::max(1, int(std::lround(sh * s)));
        return p;
    }
    case OutputOptions::Resize::Fit: {
        const double s = std::min({1.0, w / sw, h / sh});
        p.width = std::max(1, int(std::lround(sw * s)));
        p.height = std::max(1, int(std::lround(sh * s)));
        return p;
    }
    case OutputOptions::Resize::Cover:
    case OutputOptions::Resize::Thumb: {
        // Fill the box, then keep its middle; a box larger than the picture keeps what there is.
        const double s = std::min(1.0, std::max(w / sw, h / sh));
        p.width = std::min(int(w), std::max(1, int(std::lround(sw * s))));
        p.height = std::min(int(h), std::max(1, int(std::lround(sh * s))));
        // The crop is the output size mapped back to the source. For 4000×3000 into 800×800, s is
        // 0.2667, the scaled width of 1067 is cut to 800, and the crop is 3000×3000 starting at x
        // 500.
        p.cropWidth = std::clamp(int(std::lround(p.width / s)), 1, sw);
        p.cropHeight = std::clamp(int(std::lround(p.height / s)), 1, sh);
        p.cropX = (sw - p.cropWidth) / 2;
        p.cropY = (sh - p.cropHeight) / 2;
        return p;
    }
    }
    return p;
}

Raster Resizer::resize(const Raster &source, const Plan &plan)
{
    const int channels = source.channels();
    const bool alpha = source.hasAlpha();
    const Weights across = weightsFor(plan.cropX, plan.cropWidth, plan.width, source.width());
    const Weights down = weightsFor(plan.cropY, plan.cropHeight, plan.height, source.height());

    // Only the source rows the vertical pass reaches are filtered across.
    const int firstRow = down.first.front();
    const int lastRow = down.first.back() + down.count.back() - 1;
    const int rows = lastRow - firstRow + 1;
    std::vector<float> middle(std::size_t(plan.width) * std::size_t(rows) * std::size_t(channels));
    std::vector<float> line(std::size_t(source.width()) * std::size_t(channels));
    for (int y = 0; y < rows; ++y) {
        const uint8_t *src = source.row(firstRow + y);
        for (int x = 0; x < source.width(); ++x) {
            // Colour is weighted by alpha before filtering; otherwise the hidden colour of
            // transparent pixels would bleed into their neighbours.
            const float a = alpha ? src[x * 4 + 3] / 255.f : 1.f;
            for (int c = 0; c < channels; ++c)
                line[std::size_t(x) * channels + c] = (alpha && c < 3) ? src[x * channels + c] * a : src[x * channels + c];
        }
        float *out = middle.data() + std::size_t(y) * plan.width * channels;
        for (int x = 0; x < plan.width; ++x) {
            const float *w = across.weights.data() + std::size_t(x) * across.taps;
            const float *in = line.data() + std::size_t(across.first[std::size_t(x)]) * channels;
            float acc[4] = {};
            for (int k = 0; k < across.count[std::size_t(x)]; ++k)
                for (int c = 0; c < channels; ++c)
                    acc[c] += w[k] * in[std::size_t(k) * channels + c];
            for (int c = 0; c < channels; ++c)
                out[std::size_t(x) * channels + c] = acc[c];
        }
    }

    Raster result(plan.width, plan.height, channels);
    const std::size_t middleStride = std::size_t(plan.width) * channels;
    for (int y = 0; y < plan.height; ++y) {
        const float *w = down.weights.data() + std::size_t(y) * down.taps;
        const int first = down.first[std::size_t(y)] - firstRow;
        uint8_t *out = result.row(y);
        for (std::size_t i = 0; i < middleStride; i += channels) {
            float acc[4] = {};
            for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
                const float *in = middle.data() + std::size_t(first + k) * middleStride + i;
                for (int c = 0; c < channels; ++c)
                    acc[c] += w[k] * in[c];
            }
            // Undoes the premultiplication: colour 100 at alpha 127.5 returns to 200. The clamps
            // are needed because Lanczos has negative lobes and can overshoot, and alpha 0 gives
            // black instead of a division by zero.
            const float a = alpha ? std::clamp(acc[3], 0.f, 255.f) : 255.f;
            for (int c = 0; c < channels; ++c) {
                float v = acc[c];
                if (alpha && c < 3)
                    v = a > 0 ? v * 255.f / a : 0.f;
                out[i + c] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return result;
}
