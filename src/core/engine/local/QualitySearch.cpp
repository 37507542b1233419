// SPDX-License-Identifier: GPL-3.0-or-later
#include "QualitySearch.h"

#include "LocalFailure.h"
#include "Ssim.h"

#include <cstring>

int QualitySearch::find(const Raster &sample, const std::function<Raster(int)> &encodeDecode, Range range,
                        double target, const std::atomic_bool &cancelled)
{
    const std::vector<uint8_t> reference = Ssim::luma(sample);
    int lo = range.lowest, hi = range.highest;
    while (lo < hi) {
        if (cancelled)
            throw LocalError(LocalFailure::Cancelled, QString());
        const int mid = (lo + hi) / 2;
        const Raster back = encodeDecode(mid);
        const std::vector<uint8_t> luma = Ssim::luma(back);
        if (Ssim::quick(reference.data(), luma.data(), sample.width(), sample.height()) >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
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
