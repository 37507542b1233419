// SPDX-License-Identifier: GPL-3.0-or-later
#include "QualitySearch.h"

#include "LocalFailure.h"
#include "Ssim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int QualitySearch::find(const Raster &sample, const std::function<Raster(int)> &encodeDecode, Range range,
                        double target, const std::atomic_bool &cancelled)
{
    const std::vector<uint8_t> reference = Ssim::luma(sample);
    // The answer lies in [lo, hi]: hi passes (or is the highest), lo - 1 fails. Similarity
    // grows about linearly with quality over a stretch this short, so once one passing and one
    // failing trial are known the next guess is where the line between them meets the target;
    // a guess that leaves more than half the interval is followed by a plain halving.
    int lo = range.lowest, hi = range.highest;
    struct Trial
    {
        int quality = -1;
        double ssim = 0;
    };
    Trial failing, passing;
    bool halve = false;
    while (lo < hi) {
        if (cancelled)
            throw LocalError(LocalFailure::Cancelled, QString());
        int next = (lo + hi) / 2;
        const bool guess = !halve && failing.quality >= 0 && passing.quality >= 0 && passing.ssim > failing.ssim;
        if (guess) {
            const double at = failing.quality
                + (target - failing.ssim) * (passing.quality - failing.quality) / (passing.ssim - failing.ssim);
            next = std::clamp(int(std::ceil(at)), lo, hi - 1);
        }
        const int before = hi - lo;
        const Raster back = encodeDecode(next);
        const std::vector<uint8_t> luma = Ssim::luma(back);
        const double ssim = Ssim::quick(reference.data(), luma.data(), sample.width(), sample.height());
        if (ssim >= target) {
            hi = next;
            passing = {next, ssim};
        } else {
            lo = next + 1;
            failing = {next, ssim};
        }
        halve = guess && 2 * (hi - lo) > before;
    }
    return lo;
}

Raster QualitySearch::lumaOf(const Raster &raster)
{
    Raster out(raster.width(), raster.height(), 1);
    const std::vector<uint8_t> luma = Ssim::luma(raster);
    std::copy(luma.begin(), luma.end(), out.data());
    return out;
}

Raster QualitySearch::sample(const Raster &raster)
{
    constexpr int Tile = 64;
    constexpr int Across = 12; // 12×12 tiles of 64 pixels: 0.6 megapixels
    if (qint64(raster.width()) * raster.height() <= qint64(Tile * Across) * (Tile * Across) || raster.width() < Tile * 2
        || raster.height() < Tile * 2)
        return raster.channels() ? Raster(raster) : Raster();
    const int columns = std::min(Across, raster.width() / Tile);
    const int rows = std::min(Across, raster.height() / Tile);
    Raster out(columns * Tile, rows * Tile, raster.channels());
    const std::size_t tileBytes = std::size_t(Tile) * raster.channels();
    for (int ty = 0; ty < rows; ++ty) {
        const int sy = (raster.height() - Tile) * ty / std::max(1, rows - 1) / 16 * 16;
        for (int tx = 0; tx < columns; ++tx) {
            const int sx = (raster.width() - Tile) * tx / std::max(1, columns - 1) / 16 * 16;
            for (int y = 0; y < Tile; ++y)
                std::memcpy(out.row(ty * Tile + y) + std::size_t(tx) * tileBytes,
                            raster.row(sy + y) + std::size_t(sx) * raster.channels(), tileBytes);
        }
    }
    return out;
}
