// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteQuantizer.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "ImageQuantLibrary.h"
#include "LocalFailure.h"
#include "PngReduction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

// libimagequant 2.17 loses a row buffer on every picture above 4 megapixels (it allocates
// it twice and frees it once). Each quantization therefore owns what the library allocates
// on its thread, and frees what is left once every library object is destroyed.
class LiqArena
{
public:
    // The library's allocation callback gets no context argument, so this thread-local pointer
    // tells allocate whose memory it is. It holds one arena per thread, so two must not be alive
    // on the same thread together.
    LiqArena() { t_current = this; }
    ~LiqArena()
    {
        t_current = nullptr;
        const std::lock_guard lock(s_mutex);
        // The map is shared by all threads, so only entries recorded for this arena are freed; the
        // others belong to quantizations still running elsewhere.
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
            // The entry goes before the memory does. Once freed, the address may be given to
            // another thread, and a late erase would remove that thread's new entry. Erasing an
            // untracked pointer does nothing.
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

// One deleter for all the library's handles: the overload for the pointer type picks the destroy
// call. It carries the library because the calls go through that object.
struct LiqFree
{
    const ImageQuantLibrary *liq;
    void operator()(liq_attr *p) const { liq->attrDestroy(p); }
    void operator()(liq_image *p) const { liq->imageDestroy(p); }
    void operator()(liq_result *p) const { liq->resultDestroy(p); }
    void operator()(liq_histogram *p) const { liq->histogramDestroy(p); }
};

// Rows of a picture, as libimagequant reads them.
void rgbRow(liq_color out[], int y, int width, void *user)
{
    const uint8_t *row = static_cast<const Raster *>(user)->row(y);
    for (int x = 0; x < width; ++x)
        out[x] = liq_color{row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
}

// Returning 0 makes libimagequant stop and report LIQ_ABORTED, which throwIfCancelled turns into
// Cancelled. The library keeps only the token's address, so the token must outlive the object the
// callback is set on.
int keepGoing(float, void *user)
{
    return static_cast<const CancelToken *>(user)->isCancelled() ? 0 : 1;
}

// Looks at the token as well as the status, since Stop can come after the library's last progress
// call. Callers run it before their other status checks, so an aborted call is not reported as
// EncodeFailed.
void throwIfCancelled(const CancelToken &cancel, liq_error status = LIQ_OK)
{
    if (cancel.isCancelled() || status == LIQ_ABORTED)
        throw LocalError(LocalFailure::Cancelled, QString());
}

// Above 2000×2000 pixels libimagequant leaves out the edge map that guides its dithering
// (where dither noise would show, on smooth areas and along edges) unless its speed is 2 or
// less; below, 4 is as good and quicker.
int speedFor(const Raster &raster)
{
    // Widened before multiplying, so large sides cannot overflow int. Exactly 2000×2000 still gets
    // 4; 2001×2000 gets 2.
    return std::int64_t(raster.width()) * raster.height() > 2000 * 2000 ? 2 : 4;
}

} // namespace

using Result = std::unique_ptr<liq_result, LiqFree>;

struct PaletteQuantizer::Parts
{
    const ImageQuantLibrary &liq = codecLibrary<ImageQuantLibrary>();
    // Declared first, so it ends after every library object below.
    const LiqArena arena;
    // The deleter is given the library while the pointer is still null, because the later reset
    // replaces the pointer and keeps the deleter.
    std::unique_ptr<liq_attr, LiqFree> attr{nullptr, LiqFree{&liq}};
    std::unique_ptr<liq_image, LiqFree> image{nullptr, LiqFree{&liq}};
    // Filled only for a raster with alpha. The library reads the rows through this array, so it
    // must stay unchanged while the image is in use.
    std::vector<void *> rgbaRows;
    // The sample the trials remap.
    const Raster *sample = nullptr;
    std::unique_ptr<liq_image, LiqFree> sampleImage{nullptr, LiqFree{&liq}};
    std::vector<void *> sampleRows;

    // Wraps the raster without copying its pixels: RGBA goes in as row pointers, RGB is widened by
    // rgbRow when the library asks for a row. Either way the raster must outlive the image.
    std::unique_ptr<liq_image, LiqFree> imageOf(const Raster &raster, std::vector<void *> &rows)
    {
        liq_image *made = nullptr;
        if (raster.hasAlpha()) {
            rows.resize(std::size_t(raster.height()));
            for (int y = 0; y < raster.height(); ++y)
                rows[std::size_t(y)] = const_cast<uint8_t *>(raster.row(y));
            made = liq.imageCreateRgbaRows(attr.get(), rows.data(), raster.width(), raster.height(), 0);
        } else {
            made = liq.imageCreateCustom(attr.get(), rgbRow, const_cast<Raster *>(&raster), raster.width(), raster.height(), 0);
        }
        if (!made)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant refused the picture"));
        return std::unique_ptr<liq_image, LiqFree>(made, LiqFree{&liq});
    }

    // A palette for the image's colours at libimagequant's quality from minimum to maximum;
    // none below the minimum. A histogram gives one palette only, so each is counted anew; the
    // first count of an image also makes the edge map its remapping is guided by.
    Result quantize(liq_image *of, int minimum, int maximum, const CancelToken &cancel)
    {
        useOneThread();
        std::unique_ptr<liq_histogram, LiqFree> histogram(liq.histogramCreate(attr.get()), LiqFree{&liq});
        if (!histogram)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not start"));
        liq_error status = liq.histogramAddImage(histogram.get(), attr.get(), of);
        liq_result *made = nullptr;
        if (status == LIQ_OK) {
            // The quality is kept on attr, which the picture and the sample share, so it is set
            // before each quantization; otherwise the last trial's setting would still apply.
            liq.setQuality(attr.get(), minimum, maximum);
            status = liq.histogramQuantize(histogram.get(), attr.get(), &made);
        }
        // Owned before the status is looked at, so the throws below cannot leak it.
        Result result(made, LiqFree{&liq});
        throwIfCancelled(cancel, status);
        // Only a minimum above 0 can lead here, which is why callers passing 0 use the result
        // without a null check.
        if (status == LIQ_QUALITY_TOO_LOW)
            return Result(nullptr, LiqFree{&liq});
        if (status != LIQ_OK)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant failed (%1)").arg(int(status)));
        liq.setDitheringLevel(made, 1.0f);
        // Remapping with dithering takes longer than choosing the palette; it reports per row.
        liq.resultSetProgressCallback(made, keepGoing, const_cast<CancelToken *>(&cancel));
        return result;
    }
    void useOneThread() const { liq.useOneThread(); }
};

// The quantizer stays tied to the thread and CancelScope it is made in: m_cancel refers to that
// scope's token, and the arena records allocations of that thread only.
PaletteQuantizer::PaletteQuantizer(const Raster &raster)
    : m_raster(raster)
    , m_cancel(CancelScope::current())
    , m_parts(std::make_unique<Parts>())
{
    Parts &p = *m_parts;
    // Objects made from attr take over its allocator, so this one call brings the images,
    // histograms and results under the arena too.
    p.attr.reset(p.liq.attrCreateWithAllocator(LiqArena::allocate, LiqArena::release));
    if (!p.attr)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not start"));
    p.liq.setSpeed(p.attr.get(), speedFor(raster));
    p.liq.attrSetProgressCallback(p.attr.get(), keepGoing, const_cast<CancelToken *>(&m_cancel));
    p.image = p.imageOf(raster, p.rgbaRows);
}

// Defined here because unique_ptr can destroy Parts only where the type is complete.
PaletteQuantizer::~PaletteQuantizer() = default;

// Gives one palette index per pixel, row after row without padding. The dithering happens in this
// call, and it may adjust the result's colours, so the palette must be read afterwards.
std::vector<uint8_t> PaletteQuantizer::remap(liq_result *result, liq_image *image, int width, int height)
{
    Parts &p = *m_parts;
    std::vector<uint8_t> indices(std::size_t(width) * std::size_t(height));
    const liq_error remapped = p.liq.writeRemappedImage(result, image, indices.data(), indices.size());
    throwIfCancelled(m_cancel, remapped);
    if (remapped != LIQ_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libimagequant could not remap"));
    return indices;
}

Raster PaletteQuantizer::pixelsOf(liq_result *result, const Raster &sample)
{
    Parts &p = *m_parts;
    // The sample is recognised by its address, so later trials on it reuse the library image and
    // its edge map. Its pixels must therefore not change between calls.
    if (p.sample != &sample) {
        p.sampleImage = p.imageOf(sample, p.sampleRows);
        p.sample = &sample;
    }
    const std::vector<uint8_t> indices = remap(result, p.sampleImage.get(), sample.width(), sample.height());
    // Points into the result, so it is valid only while the result lives.
    const liq_palette *palette = p.liq.getPalette(result);
    Raster out(sample.width(), sample.height(), sample.channels());
    uint8_t *d = out.data();
    const int channels = sample.channels();
    for (const uint8_t index : indices) {
        const liq_color c = palette->entries[index];
        d[0] = c.r, d[1] = c.g, d[2] = c.b;
        if (channels == 4)
            d[3] = c.a;
        d += channels;
    }
    return out;
}

Raster PaletteQuantizer::remapped(const Raster &sample, int setting)
{
    Parts &p = *m_parts;
    if (p.sample != &sample) {
        p.sampleImage = p.imageOf(sample, p.sampleRows);
        p.sample = &sample;
    }
    setting = std::clamp(setting, Settings.lowest, Settings.highest);
    const Result made = p.quantize(p.sampleImage.get(), 0, setting, m_cancel);
    return pixelsOf(made.get(), sample);
}

PngWriter::Image PaletteQuantizer::image(int setting, const Raster *sample, Raster *sampleRemapped)
{
    Parts &p = *m_parts;
    setting = std::clamp(setting, Settings.lowest, Settings.highest);
    const Result made = p.quantize(p.image.get(), 0, setting, m_cancel);
    // Measures the very palette the whole picture gets, unlike remapped, which makes one from the
    // sample alone. Both pointers are needed; with either one null this step is skipped.
    if (sample && sampleRemapped)
        *sampleRemapped = pixelsOf(made.get(), *sample);
    return imageOf(made.get());
}

PngWriter::Image PaletteQuantizer::imageOf(liq_result *made)
{
    Parts &p = *m_parts;
    std::vector<uint8_t> indices = remap(made, p.image.get(), m_raster.width(), m_raster.height());
    // The palette as this remapping left it (it refines the colours as it goes).
    const liq_palette *palette = p.liq.getPalette(made);

    // Translucent entries first, so tRNS stops at the last of them.
    const int count = int(palette->count);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    // True sorts ahead of false, and ties keep the library's order: alphas 255, 128, 255, 0 give
    // the order 1, 3, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return (palette->entries[a].a < 255) > (palette->entries[b].a < 255); });
    // The inverse of order, from the library's index to the new one. In that example 1 becomes 0,
    // 3 becomes 1, 0 becomes 2 and 2 becomes 3; translucent ends at 2, and alpha holds 128, 0.
    uint8_t remap[256] = {};
    PngWriter::Image out;
    out.width = m_raster.width();
    out.height = m_raster.height();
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

    // The pixels still carry the library's numbering, and must be renumbered before packing puts
    // several of them in a byte.
    for (uint8_t &index : indices)
        index = remap[index];
    // The smallest depth PNG allows that can number every entry: 4 colours fit in 2 bits, 5 need
    // 4, and 17 need 8.
    out.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    out.rows = PngReduction::pack(std::move(indices), out.width, out.height, out.bitDepth);
    return out;
}

Raster PaletteQuantizer::pixelsOf(const PngWriter::Image &image, int channels)
{
    Raster out(image.width, image.height, channels);
    const int depth = image.bitDepth;
    const std::size_t length = PngWriter::rowBytes(image.width, 3, depth);
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t *row = image.rows.data() + std::size_t(y) * length;
        uint8_t *d = out.row(y);
        for (int x = 0; x < image.width; ++x, d += channels) {
            // The leftmost pixel sits in the highest bits. At depth 2, x = 5 is in byte 1 as its
            // second pixel: the shift is 8 - 2 * 2 = 4, and the mask 3 keeps two bits.
            const int index = depth == 8 ? row[x] : (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & mask;
            std::copy_n(&image.palette[std::size_t(index) * 3], 3, d);
            // The alpha list may be shorter than the palette; entries past its end are opaque, as
            // in PNG's tRNS chunk.
            if (channels == 4)
                d[3] = std::size_t(index) < image.alpha.size() ? image.alpha[std::size_t(index)] : 255;
        }
    }
    return out;
}

std::optional<PngWriter::Image> PaletteQuantizer::quantize(const Raster &raster, Quality quality)
{
    PaletteQuantizer quantizer(raster);
    Parts &p = *quantizer.m_parts;
    // Here the minimum counts: a palette that cannot reach it gives nullopt, while cancelling and
    // library errors still throw.
    const Result made = p.quantize(p.image.get(), quality.minimum, quality.maximum, quantizer.m_cancel);
    if (!made)
        return std::nullopt;
    return quantizer.imageOf(made.get());
}
