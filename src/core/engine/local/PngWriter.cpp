// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngWriter.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "DeflateLibrary.h"
#include "LocalFailure.h"
#include "PieceDeflater.h"
#include "PngPaletteOrder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The level the plans are compared at: close enough to the highest in how it ranks them, at
// a tenth of its time.
constexpr int TrialLevel = 7;
// Rows of the sample that the plans are tried on, at most this many bytes.
constexpr std::size_t SampleBytes = 1 << 20;
// Brute judges each row's filter by deflating it after this much of the stream before it.
constexpr std::size_t BruteContext = 8 * 1024;
// The plans best at the quick level that are tried again at the highest: with fewer, the
// quick level's misjudgements cost a few percent on some pictures.
constexpr std::size_t Finalists = 4;
// zopfli's passes (zopflipng's default) on filtered rows up to this size: 2 MiB take it 1 to
// 4 s on one core, 1 to 5 % under libdeflate's level 12 on drawings and screenshots.
constexpr std::size_t ZopfliBytes = 2 * 1024 * 1024;
constexpr int ZopfliIterations = 15;

// Big-endian, as PNG stores its integers: 13 becomes 00 00 00 0d.
void put32(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The length counts the data alone, while the CRC covers type and data, which is why start is
// taken after the length is written. The type must have four characters.
void chunk(QByteArray &out, const char *type, const QByteArray &data)
{
    put32(out, uint32_t(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4).append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

// Picks whichever of left, above and upper left lies closest to a + b - c. With a = 10, b = 20, c
// = 15 the estimate is 15, the distances are 5, 5 and 0, and c wins. Ties must go to a, then b,
// because a reader repeats the same choice to undo the filter.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// One row filtered with filter type `type` into out (without the type byte).
void filterRow(int type, const uint8_t *row, const uint8_t *prev, std::size_t length, int bpp, uint8_t *out)
{
    const std::size_t step = std::size_t(bpp);
    switch (type) {
    case 0:
        std::copy_n(row, length, out);
        return;
    case 1:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = uint8_t(row[i] - (i >= step ? row[i - step] : 0));
        return;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = uint8_t(row[i] - (prev ? prev[i] : 0));
        return;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            const int a = i >= step ? row[i - step] : 0;
            const int b = prev ? prev[i] : 0;
            out[i] = uint8_t(row[i] - (a + b) / 2);
        }
        return;
    default:
        for (std::size_t i = 0; i < length; ++i) {
            const int a = i >= step ? row[i - step] : 0;
            const int b = prev ? prev[i] : 0;
            const int c = prev && i >= step ? prev[i - step] : 0;
            out[i] = uint8_t(row[i] - paeth(a, b, c));
        }
        return;
    }
}

uint64_t absoluteSum(const std::vector<uint8_t> &bytes)
{
    uint64_t sum = 0;
    for (uint8_t v : bytes)
        sum += v < 128 ? v : 256 - v;
    return sum;
}

// Shannon entropy of the bytes, as a sum of code lengths in 1/1024 bits.
uint64_t entropy(const std::vector<uint8_t> &bytes)
{
    std::array<uint32_t, 256> counts{};
    for (uint8_t v : bytes)
        ++counts[v];
    const double total = double(bytes.size());
    double bits = 0;
    for (uint32_t n : counts) {
        if (n)
            bits -= n * std::log2(n / total);
    }
    return uint64_t(bits * 1024);
}

class Deflater
{
public:
    explicit Deflater(int level)
        : m_library(codecLibrary<DeflateLibrary>())
        , m_compressor(m_library.compressor(level))
    {
        if (!m_compressor)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libdeflate could not start"));
    }
    std::size_t size(const uint8_t *data, std::size_t length)
    {
        const std::size_t bound = m_library.deflateCompressBound(m_compressor.get(), length);
        if (m_out.size() < bound)
            m_out.resize(bound);
        return m_library.deflateCompress(m_compressor.get(), data, length, m_out.data(), m_out.size());
    }

private:
    const DeflateLibrary &m_library;
    DeflateLibrary::Compressor m_compressor;
    std::vector<uint8_t> m_out;
};

// The filtered stream, each row behind its filter type byte.
std::vector<uint8_t> filtered(const PngWriter::Image &image, PngWriter::Strategy strategy)
{
    using Strategy = PngWriter::Strategy;
    const std::size_t length = PngWriter::rowBytes(image.width, image.colorType, image.bitDepth);
    const int bpp = std::max(1, PngWriter::samplesPerPixel(image.colorType) * image.bitDepth / 8);
    std::vector<uint8_t> out((length + 1) * std::size_t(image.height));
    std::vector<uint8_t> trial(length);
    std::optional<Deflater> brute;
    std::vector<uint8_t> window;
    if (strategy == Strategy::Brute)
        brute.emplace(1);
    for (int y = 0; y < image.height; ++y) {
        // Five trial filters a row take a 4K picture seconds: Stop is seen between rows.
        CancelScope::check();
        const uint8_t *row = image.rows.data() + std::size_t(y) * length;
        const uint8_t *prev = y > 0 ? row - length : nullptr;
        uint8_t *dest = out.data() + std::size_t(y) * (length + 1);
        if (strategy <= Strategy::Paeth) {
            dest[0] = uint8_t(strategy);
            filterRow(int(strategy), row, prev, length, bpp, dest + 1);
            continue;
        }
        uint64_t best = UINT64_MAX;
        for (int type = 0; type < 5; ++type) {
            filterRow(type, row, prev, length, bpp, trial.data());
            uint64_t cost = 0;
            if (strategy == Strategy::MinimumSum) {
                cost = absoluteSum(trial);
            } else if (strategy == Strategy::Entropy) {
                cost = entropy(trial);
            } else {
                // What this row adds to the stream after the bytes before it.
                const std::size_t kept = window.size();
                window.push_back(uint8_t(type));
                window.insert(window.end(), trial.begin(), trial.end());
                cost = brute->size(window.data(), window.size());
                window.resize(kept);
            }
            if (cost < best) {
                best = cost;
                dest[0] = uint8_t(type);
                std::copy(trial.begin(), trial.end(), dest + 1);
            }
        }
        if (brute) {
            window.insert(window.end(), dest, dest + length + 1);
            if (window.size() > BruteContext)
                window.erase(window.begin(), window.end() - std::ptrdiff_t(std::max(BruteContext, length + 1)));
        }
    }
    return out;
}

QByteArray zlibCompress(const uint8_t *data, std::size_t size, int level)
{
    const DeflateLibrary &deflate = codecLibrary<DeflateLibrary>();
    const DeflateLibrary::Compressor compressor = deflate.compressor(level);
    if (!compressor)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libdeflate could not start"));
    QByteArray out;
    out.resize(qsizetype(deflate.zlibCompressBound(compressor.get(), size)));
    const std::size_t written = deflate.zlibCompress(compressor.get(), data, size, out.data(), std::size_t(out.size()));
    if (written == 0)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libdeflate could not compress"));
    out.truncate(qsizetype(written));
    return out;
}

// Bands of rows from the top, middle and bottom: enough to tell plans apart, cheap to try.
PngWriter::Image sample(const PngWriter::Image &image)
{
    const std::size_t length = PngWriter::rowBytes(image.width, image.colorType, image.bitDepth);
    if (length * std::size_t(image.height) <= SampleBytes)
        return image;
    constexpr int Bands = 4;
    const int bandRows = std::max(1, int(SampleBytes / Bands / std::max<std::size_t>(length, 1)));
    PngWriter::Image out;
    out.width = image.width;
    out.colorType = image.colorType;
    out.bitDepth = image.bitDepth;
    out.palette = image.palette;
    out.alpha = image.alpha;
    for (int band = 0; band < Bands; ++band) {
        const int first = int(qint64(image.height - bandRows) * band / (Bands - 1));
        const int rows = std::min(bandRows, image.height - first);
        const auto from = image.rows.begin() + std::ptrdiff_t(std::size_t(first) * length);
        out.rows.insert(out.rows.end(), from, from + std::ptrdiff_t(std::size_t(rows) * length));
        out.height += rows;
    }
    return out;
}

// What the form costs besides its pixels.
qint64 overhead(const PngWriter::Image &image)
{
    qint64 bytes = 0;
    if (!image.palette.empty())
        bytes += 12 + qint64(image.palette.size());
    if (!image.alpha.empty())
        bytes += 12 + qint64(image.alpha.size());
    return bytes;
}

std::vector<PngWriter::Strategy> strategiesFor(const PngWriter::Image &image)
{
    using S = PngWriter::Strategy;
    // Palettes and low depths do best unfiltered or with each row's own filter; the rest
    // are tried every way.
    if (image.colorType == 3 || image.bitDepth < 8)
        return {S::None, S::MinimumSum, S::Entropy, S::Brute};
    return {S::MinimumSum, S::Entropy, S::Brute, S::None, S::Sub, S::Up, S::Paeth};
}

} // namespace

PngWriter::Plan PngWriter::plan(const Image &image)
{
    const Image sampled = sample(image);
    const bool whole = sampled.rows.size() == image.rows.size();
    const std::size_t length = rowBytes(image.width, image.colorType, image.bitDepth);
    const double scale = double(length * std::size_t(image.height)) / double(std::max<std::size_t>(1, sampled.rows.size()));
    std::vector<std::vector<uint8_t>> orders{{}};
    if (image.colorType == 3)
        orders = PngPaletteOrder::candidates(sampled);
    const auto ordered = [&](std::size_t order) {
        Image trial = sampled;
        PngPaletteOrder::apply(trial, orders[order]);
        return trial;
    };

    // Every order with every strategy at a quick level, then the few best at the highest.
    struct Tried
    {
        qint64 estimate;
        std::size_t order;
        Strategy strategy;
    };
    std::vector<Tried> tried;
    Deflater quick(TrialLevel);
    for (std::size_t order = 0; order < orders.size(); ++order) {
        const Image trial = ordered(order);
        for (const Strategy strategy : strategiesFor(image)) {
            // Unfiltered indices deflate the same in any order.
            if (strategy == Strategy::None && order > 0)
                continue;
            CancelScope::check();
            const std::vector<uint8_t> rows = filtered(trial, strategy);
            tried.push_back({qint64(double(quick.size(rows.data(), rows.size())) * scale), order, strategy});
        }
    }
    // The best order of each strategy goes on: the quick level ranks strategies less well
    // than orders.
    std::stable_sort(tried.begin(), tried.end(), [](const Tried &a, const Tried &b) { return a.estimate < b.estimate; });
    std::vector<Tried> finalists;
    for (const Tried &t : tried) {
        if (std::none_of(finalists.begin(), finalists.end(), [&](const Tried &f) { return f.strategy == t.strategy; }))
            finalists.push_back(t);
    }
    finalists.resize(std::min<std::size_t>(finalists.size(), Finalists));
    tried = std::move(finalists);

    Plan best;
    std::optional<Deflater> highest;
    for (const Tried &finalist : tried) {
        CancelScope::check();
        const Image trial = ordered(finalist.order);
        const std::vector<uint8_t> rows = filtered(trial, finalist.strategy);
        QByteArray idat;
        qint64 estimate = 0;
        if (whole) {
            idat = PieceDeflater::compress(rows.data(), rows.size(), 12);
            estimate = idat.size();
        } else {
            if (!highest)
                highest.emplace(12);
            estimate = qint64(double(highest->size(rows.data(), rows.size())) * scale);
        }
        estimate += overhead(trial);
        if (best.estimate < 0 || estimate < best.estimate) {
            best.estimate = estimate;
            best.strategy = finalist.strategy;
            best.order = orders[finalist.order];
            best.idat = std::move(idat);
        }
    }
    return best;
}

QByteArray PngWriter::writeSmallest(std::vector<Image> &&forms, const OutputMetadata &metadata)
{
    std::size_t winner = 0;
    Plan best;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        Plan plan = PngWriter::plan(forms[i]);
        if (best.estimate < 0 || plan.estimate < best.estimate) {
            best = std::move(plan);
            winner = i;
        }
    }
    Image image = std::move(forms[winner]);
    forms.clear();
    PngPaletteOrder::apply(image, best.order);

    CancelScope::check();
    const std::vector<uint8_t> rows = filtered(image, best.strategy);
    image.rows = {};
    QByteArray idat = best.idat.isEmpty() ? PieceDeflater::compress(rows.data(), rows.size(), 12) : std::move(best.idat);
    // zopfli where it is quick enough: on drawings a few percent under libdeflate's best.
    if (rows.size() <= ZopfliBytes) {
        if (std::optional<QByteArray> zopfli = PieceDeflater::compressZopfli(rows.data(), rows.size(), ZopfliIterations);
            zopfli && zopfli->size() < idat.size())
            idat = std::move(*zopfli);
    }
    CancelScope::check();

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    put32(ihdr, uint32_t(image.width));
    put32(ihdr, uint32_t(image.height));
    ihdr.append(char(image.bitDepth)).append(char(image.colorType)).append('\0').append('\0').append('\0');
    chunk(out, "IHDR", ihdr);
    // The profile before PLTE and IDAT, as PNG asks; only one that fits the pixels written.
    if (OutputMetadata::iccFits(metadata.icc, image.colorType == 0 || image.colorType == 4))
        chunk(out, "iCCP", QByteArray("icc\0\0", 5) + zlibCompress(reinterpret_cast<const uint8_t *>(metadata.icc.constData()),
                                                                  std::size_t(metadata.icc.size()), 12));
    if (!metadata.exif.isEmpty())
        chunk(out, "eXIf", metadata.exif);
    if (image.colorType == 3)
        chunk(out, "PLTE", QByteArray(reinterpret_cast<const char *>(image.palette.data()), qsizetype(image.palette.size())));
    if (!image.alpha.empty())
        chunk(out, "tRNS", QByteArray(reinterpret_cast<const char *>(image.alpha.data()), qsizetype(image.alpha.size())));
    for (const auto &[key, text] : metadata.texts) {
        // iTXt: keyword, no compression, no language, no translated keyword.
        QByteArray body = key;
        body.append('\0').append('\0').append('\0').append('\0').append('\0').append(text);
        chunk(out, "iTXt", body);
    }
    // One IDAT: a reader needs no more.
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", QByteArray());
    return out;
}

QByteArray PngWriter::write(Image &&image, const OutputMetadata &metadata)
{
    std::vector<Image> forms;
    forms.push_back(std::move(image));
    return writeSmallest(std::move(forms), metadata);
}
