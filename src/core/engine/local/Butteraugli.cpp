// SPDX-License-Identifier: GPL-3.0-or-later
#include "Butteraugli.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "JxlLibrary.h"
#include "LocalFailure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// butteraugli_main's display brightness, so that bench/local's figures are the engine's.
constexpr float IntensityTarget = 80;

// libjxl's Butteraugli holds about 250 bytes a pixel while it compares (every scale and map of
// both pictures, in floats). A larger picture is compared in tiles of at most TileSide square
// plus a margin on each side: each tile's distance map is kept for its own pixels only, and
// the norms are made from all of them as libjxl makes them from one map. What a pixel's
// distance depends on reaches a few pixels only: on bench/local's pictures a margin of 16
// gives the whole picture's 3-norm and maximum to four digits (no margin at all: within 0.1 %).
constexpr int TileSide = 512;
constexpr int TileMargin = 16;
constexpr qint64 BytesPerPixel = 260;

// libjxl's p-norm of a distance map (p = 3): the mean of the 3-, 6- and 12-norms, so that the
// worst regions count most. Sums of d³, d⁶ and d¹² over the pixels, and their count.
struct Norms
{
    double sums[3] = {0, 0, 0};
    double max = 0;
    qint64 pixels = 0;
    std::optional<PerceptualDistance> whole; // libjxl's own, for a picture compared at once

    void add(const float *row, int count)
    {
        for (int x = 0; x < count; ++x) {
            const double d = row[x];
            const double d3 = d * d * d;
            const double d6 = d3 * d3;
            sums[0] += d3;
            sums[1] += d6;
            sums[2] += d6 * d6;
            max = std::max(max, d);
        }
        pixels += count;
    }
    PerceptualDistance distance() const
    {
        if (whole)
            return *whole;
        if (pixels == 0)
            return {};
        double norm = 0;
        for (int i = 0; i < 3; ++i)
            norm += std::pow(sums[i] / double(pixels), 1.0 / (Butteraugli::PNorm * double(1 << i)));
        return {norm / 3, max};
    }
};

// One rectangle of both pictures compared; its distance map's inner part added to the norms.
void compareRegion(const JxlLibrary &jxl, const JxlButteraugliApi *api, const Raster &a, const Raster &b, int x0,
                   int y0, int width, int height, int innerX, int innerY, int innerWidth, int innerHeight, Norms &norms)
{
    const int channels = a.channels();
    const std::size_t rowBytes = std::size_t(width) * channels;
    const bool whole = width == a.width() && height == a.height();
    std::vector<uint8_t> pieceA, pieceB;
    if (!whole) {
        pieceA.resize(rowBytes * height);
        pieceB.resize(rowBytes * height);
        for (int y = 0; y < height; ++y) {
            std::memcpy(pieceA.data() + rowBytes * y, a.row(y0 + y) + std::size_t(x0) * channels, rowBytes);
            std::memcpy(pieceB.data() + rowBytes * y, b.row(y0 + y) + std::size_t(x0) * channels, rowBytes);
        }
    }
    const JxlPixelFormat format{uint32_t(channels), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::size_t size = rowBytes * height;
    const auto destroyResult = [&jxl](JxlButteraugliResult *p) { jxl.resultDestroy(p); };
    std::unique_ptr<JxlButteraugliResult, decltype(destroyResult)> result(
        jxl.compute(api, uint32_t(width), uint32_t(height), &format, whole ? a.data() : pieceA.data(), size, &format,
                    whole ? b.data() : pieceB.data(), size),
        destroyResult);
    if (!result)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjxl's Butteraugli refused the pictures"));
    if (whole) {
        norms.whole = PerceptualDistance{jxl.resultGetDistance(result.get(), Butteraugli::PNorm),
                                         jxl.resultGetMaxDistance(result.get())};
        return;
    }
    const float *map = nullptr;
    uint32_t stride = 0;
    jxl.resultGetDistmap(result.get(), &map, &stride);
    for (int y = innerY; y < innerY + innerHeight; ++y)
        norms.add(map + std::size_t(y) * stride + innerX, innerWidth);
}

// Cuts a length into pieces of at most TileSide, as even as they come (no sliver at the end).
std::vector<std::pair<int, int>> pieces(int length)
{
    const int count = (length + TileSide - 1) / TileSide;
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(int(qint64(length) * i / count), int(qint64(length) * (i + 1) / count));
    return out;
}

PerceptualDistance measure(const JxlLibrary &jxl, const Raster &a, const Raster &b)
{
    const auto destroyApi = [&jxl](JxlButteraugliApi *p) { jxl.apiDestroy(p); };
    std::unique_ptr<JxlButteraugliApi, decltype(destroyApi)> api(jxl.apiCreate(nullptr), destroyApi);
    if (!api)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjxl could not start its Butteraugli"));
    jxl.apiSetIntensityTarget(api.get(), IntensityTarget);
    Norms norms;
    if (a.width() <= TileSide + 2 * TileMargin && a.height() <= TileSide + 2 * TileMargin) {
        compareRegion(jxl, api.get(), a, b, 0, 0, a.width(), a.height(), 0, 0, a.width(), a.height(), norms);
        return norms.distance();
    }
    for (const auto &[top, bottom] : pieces(a.height())) {
        const int y0 = std::max(0, top - TileMargin), y1 = std::min(a.height(), bottom + TileMargin);
        for (const auto &[left, right] : pieces(a.width())) {
            CancelScope::check();
            const int x0 = std::max(0, left - TileMargin), x1 = std::min(a.width(), right + TileMargin);
            compareRegion(jxl, api.get(), a, b, x0, y0, x1 - x0, y1 - y0, left - x0, top - y0, right - left,
                          bottom - top, norms);
        }
    }
    return norms.distance();
}

// Without the alpha channel: what the picture shows over a background of that grey.
Raster over(const Raster &raster, uint8_t back)
{
    return raster.flattened(back, back, back);
}

} // namespace

PerceptualDistance Butteraugli::compare(const Raster &original, const Raster &distorted)
{
    if (original.width() != distorted.width() || original.height() != distorted.height())
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("pictures of different sizes cannot be compared"));
    if (original.isEmpty())
        return {};
    // A decoder may leave out an alpha channel that carries nothing, or add one.
    if (original.channels() != distorted.channels()) {
        if (original.channels() < 3 || distorted.channels() < 3)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("grey and colour pictures cannot be compared"));
        return original.hasAlpha() ? compare(original, distorted.withAlpha()) : compare(original.withAlpha(), distorted);
    }
    const JxlLibrary &jxl = codecLibrary<JxlLibrary>();
    if (!original.hasAlpha())
        return measure(jxl, original, distorted);
    if (original.alphaIsOpaque() && distorted.alphaIsOpaque())
        return measure(jxl, over(original, 0), over(distorted, 0));
    const PerceptualDistance white = measure(jxl, over(original, 255), over(distorted, 255));
    const PerceptualDistance black = measure(jxl, over(original, 0), over(distorted, 0));
    return {std::max(white.norm, black.norm), std::max(white.max, black.max)};
}

qint64 Butteraugli::workingBytes(qint64 width, qint64 height)
{
    const qint64 side = TileSide + 2 * TileMargin;
    // The tile's copies and distance map beside libjxl's own working memory.
    return std::min(width, side) * std::min(height, side) * BytesPerPixel;
}
