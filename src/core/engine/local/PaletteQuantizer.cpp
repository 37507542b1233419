// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteQuantizer.h"

#include "CodecLibrary.h"
#include "ImageQuantLibrary.h"
#include "LocalFailure.h"
#include "PngReduction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// libimagequant 2.17 loses a row buffer on every picture above 4 megapixels (it allocates
// it twice and frees it once). Each quantization therefore owns what the library allocates
// on its thread, and frees what is left once every library object is destroyed.
class LiqArena
{
public:
    LiqArena() { t_current = this; }
    ~LiqArena()
    {
        t_current = nullptr;
        const std::lock_guard lock(s_mutex);
        for (auto it = s_owner.begin(); it != s_owner.end();) {
            if (it->second == this) {
                std::free(it->first);
                it = s_owner.erase(it);
            } else {
                ++it;
            }
        }
    }
    LiqArena(const LiqArena &) = delete;
    LiqArena &operator=(const LiqArena &) = delete;

    static void *allocate(std::size_t size)
    {
        void *p = std::malloc(size);
        // Buffers made on the library's own worker threads are not tracked: they are freed
        // by the library as before.
        if (p && t_current) {
            const std::lock_guard lock(s_mutex);
            s_owner.emplace(p, t_current);
        }
        return p;
    }
    static void release(void *p)
    {
        if (!p)
            return;
        {
            const std::lock_guard lock(s_mutex);
            s_owner.erase(p);
        }
        std::free(p);
    }

private:
    static inline thread_local LiqArena *t_current = nullptr;
    static inline std::mutex s_mutex;
    static inline std::unordered_map<void *, const LiqArena *> s_owner;
};

struct LiqFree
{
    const ImageQuantLibrary *liq;
    void operator()(liq_attr *p) const { liq->attrDestroy(p); }
    void operator()(liq_image *p) const { liq->imageDestroy(p); }
    void operator()(liq_result *p) const { liq->resultDestroy(p); }
    void operator()(liq_histogram *p) const { liq->histogramDestroy(p); }
};

// libimagequant calls its progress callback only once the colours of the whole picture are
// counted (most of a second for 16 megapixels), so a large picture's are counted a band at a
// time, with Stop checked between bands. Up to 4 megapixels the library quantizes the image
// whole, which guides its dithering by an edge map (a fifth of a second at most).
constexpr int BandRows = 256;
constexpr std::int64_t WholePixels = 2000 * 2000;

// Rows top .. top + rows of a picture, as libimagequant reads them.
struct Band
{
    const Raster *raster;
    int top;
};

void rgbRow(liq_color out[], int y, int width, void *user)
{
    const auto *band = static_cast<const Band *>(user);
    const uint8_t *row = band->raster->row(band->top + y);
    for (int x = 0; x < width; ++x)
        out[x] = liq_color{row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
}

// The rows from band.top, as a libimagequant image; rgbaRows holds every row's start.
std::unique_ptr<liq_image, LiqFree> bandImage(const ImageQuantLibrary &liq, liq_attr *attr, Band &band, int rows,
                                              std::vector<void *> &rgbaRows)
{
    liq_image *image = band.raster->hasAlpha()
        ? liq.imageCreateRgbaRows(attr, rgbaRows.data() + band.top, band.raster->width(), rows, 0)
        : liq.imageCreateCustom(attr, rgbRow, &band, band.raster->width(), rows, 0);
    if (!image)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant refused the picture"));
    return std::unique_ptr<liq_image, LiqFree>(image, LiqFree{&liq});
}

int keepGoing(float, void *user)
{
    return static_cast<const std::atomic_bool *>(user)->load() ? 0 : 1;
}

} // namespace

std::optional<PngWriter::Image> PaletteQuantizer::quantize(const Raster &raster, Quality quality,
                                                           const std::atomic_bool &cancelled)
{
    const ImageQuantLibrary &liq = codecLibrary<ImageQuantLibrary>();
    liq.useOneThread();
    // Declared first, so it ends after every library object below.
    const LiqArena arena;
    std::unique_ptr<liq_attr, LiqFree> attr(liq.attrCreateWithAllocator(LiqArena::allocate, LiqArena::release),
                                            LiqFree{&liq});
    if (!attr)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not start"));
    liq.setQuality(attr.get(), quality.minimum, quality.maximum);
    liq.setSpeed(attr.get(), 4);
    liq.attrSetProgressCallback(attr.get(), keepGoing, const_cast<std::atomic_bool *>(&cancelled));

    std::vector<void *> rgbaRows;
    if (raster.hasAlpha()) {
        rgbaRows.resize(std::size_t(raster.height()));
        for (int y = 0; y < raster.height(); ++y)
            rgbaRows[std::size_t(y)] = const_cast<uint8_t *>(raster.row(y));
    }

    Band whole{&raster, 0};
    const auto image = bandImage(liq, attr.get(), whole, raster.height(), rgbaRows);
    liq_result *rawResult = nullptr;
    liq_error status = LIQ_OK;
    if (std::int64_t(raster.width()) * raster.height() <= WholePixels) {
        status = liq.imageQuantize(image.get(), attr.get(), &rawResult);
    } else {
        std::unique_ptr<liq_histogram, LiqFree> histogram(liq.histogramCreate(attr.get()), LiqFree{&liq});
        if (!histogram)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not start"));
        for (int top = 0; top < raster.height() && status == LIQ_OK; top += BandRows) {
            if (cancelled)
                throw LocalError(LocalFailure::Cancelled, QString());
            Band band{&raster, top};
            const auto part = bandImage(liq, attr.get(), band, std::min(BandRows, raster.height() - top), rgbaRows);
            status = liq.histogramAddImage(histogram.get(), attr.get(), part.get());
        }
        if (status == LIQ_OK)
            status = liq.histogramQuantize(histogram.get(), attr.get(), &rawResult);
    }
    std::unique_ptr<liq_result, LiqFree> result(rawResult, LiqFree{&liq});
    if (cancelled || status == LIQ_ABORTED)
        throw LocalError(LocalFailure::Cancelled, QString());
    if (status == LIQ_QUALITY_TOO_LOW)
        return std::nullopt;
    if (status != LIQ_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant failed (%1)").arg(int(status)));
    liq.setDitheringLevel(result.get(), 1.0f);
    // Remapping with dithering takes longer than choosing the palette; it reports per row.
    liq.resultSetProgressCallback(result.get(), keepGoing, const_cast<std::atomic_bool *>(&cancelled));

    std::vector<uint8_t> indices(std::size_t(raster.width()) * std::size_t(raster.height()));
    const liq_error remapped = liq.writeRemappedImage(result.get(), image.get(), indices.data(), indices.size());
    if (cancelled || remapped == LIQ_ABORTED)
        throw LocalError(LocalFailure::Cancelled, QString());
    if (remapped != LIQ_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not remap"));
    const liq_palette *palette = liq.getPalette(result.get());

    // Translucent entries first, so tRNS stops at the last of them.
    const int count = int(palette->count);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return (palette->entries[a].a < 255) > (palette->entries[b].a < 255); });
    uint8_t remap[256] = {};
    PngWriter::Image out;
    out.width = raster.width();
    out.height = raster.height();
    out.colorType = 3;
    int translucent = 0;
    for (int i = 0; i < count; ++i) {
        const liq_color c = palette->entries[order[std::size_t(i)]];
        remap[order[std::size_t(i)]] = uint8_t(i);
        out.palette.insert(out.palette.end(), {c.r, c.g, c.b});
        if (c.a < 255)
            translucent = i + 1;
    }
    for (int i = 0; i < translucent; ++i)
        out.alpha.push_back(palette->entries[order[std::size_t(i)]].a);

    for (uint8_t &index : indices)
        index = remap[index];
    out.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    out.rows = PngReduction::pack(std::move(indices), out.width, out.height, out.bitDepth);
    return out;
}
