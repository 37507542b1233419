// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngWriter.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "DeflateLibrary.h"
#include "LocalFailure.h"
#include "PieceDeflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

int samplesPerPixel(int colorType)
{
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

void put32(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void chunk(QByteArray &out, const char *type, const QByteArray &data)
{
    put32(out, uint32_t(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4).append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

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
    for (std::size_t i = 0; i < length; ++i) {
        const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
        const int b = prev ? prev[i] : 0;
        const int c = prev && i >= std::size_t(bpp) ? prev[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: break;
        }
        out[i] = uint8_t(row[i] - predicted);
    }
}

// The filtered stream: one filter for every row (0..4), or 5 for each row's own with the
// smallest sum of absolute differences.
std::vector<uint8_t> filtered(const PngWriter::Image &image, int strategy)
{
    const std::size_t length = PngWriter::rowBytes(image.width, image.colorType, image.bitDepth);
    const int bpp = std::max(1, samplesPerPixel(image.colorType) * image.bitDepth / 8);
    std::vector<uint8_t> out((length + 1) * std::size_t(image.height));
    std::vector<uint8_t> trial(length);
    for (int y = 0; y < image.height; ++y) {
        // Five trial filters a row take a 4K picture seconds: Stop is seen between rows.
        CancelScope::check();
        const uint8_t *row = image.rows.data() + std::size_t(y) * length;
        const uint8_t *prev = y > 0 ? row - length : nullptr;
        uint8_t *dest = out.data() + std::size_t(y) * (length + 1);
        if (strategy < 5) {
            dest[0] = uint8_t(strategy);
            filterRow(strategy, row, prev, length, bpp, dest + 1);
            continue;
        }
        uint64_t best = UINT64_MAX;
        for (int type = 0; type < 5; ++type) {
            filterRow(type, row, prev, length, bpp, trial.data());
            uint64_t sum = 0;
            for (uint8_t v : trial)
                sum += v < 128 ? v : 256 - v;
            if (sum < best) {
                best = sum;
                dest[0] = uint8_t(type);
                std::copy(trial.begin(), trial.end(), dest + 1);
            }
        }
    }
    return out;
}

QByteArray zlibCompress(const std::vector<uint8_t> &data, int level)
{
    const DeflateLibrary &deflate = codecLibrary<DeflateLibrary>();
    const DeflateLibrary::Compressor compressor = deflate.compressor(level);
    if (!compressor)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libdeflate could not start"));
    QByteArray out;
    out.resize(qsizetype(deflate.zlibCompressBound(compressor.get(), data.size())));
    const std::size_t written =
        deflate.zlibCompress(compressor.get(), data.data(), data.size(), out.data(), std::size_t(out.size()));
    if (written == 0)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libdeflate could not compress"));
    out.truncate(qsizetype(written));
    return out;
}

// Bands of rows from the top, middle and bottom: enough to tell strategies apart, cheap to try.
PngWriter::Image sample(const PngWriter::Image &image)
{
    constexpr std::size_t Budget = 1 << 20;
    const std::size_t length = PngWriter::rowBytes(image.width, image.colorType, image.bitDepth);
    if (length * std::size_t(image.height) <= Budget)
        return image;
    constexpr int Bands = 4;
    const int bandRows = std::max(1, int(Budget / Bands / std::max<std::size_t>(length, 1)));
    PngWriter::Image out;
    out.width = image.width;
    out.colorType = image.colorType;
    out.bitDepth = image.bitDepth;
    for (int band = 0; band < Bands; ++band) {
        const int first = int(qint64(image.height - bandRows) * band / (Bands - 1));
        const int rows = std::min(bandRows, image.height - first);
        const auto from = image.rows.begin() + std::ptrdiff_t(std::size_t(first) * length);
        out.rows.insert(out.rows.end(), from, from + std::ptrdiff_t(std::size_t(rows) * length));
        out.height += rows;
    }
    return out;
}

} // namespace

std::size_t PngWriter::rowBytes(int width, int colorType, int bitDepth)
{
    return (std::size_t(width) * samplesPerPixel(colorType) * bitDepth + 7) / 8;
}

QByteArray PngWriter::write(const Image &image, const OutputMetadata &metadata)
{
    // Palettes and low depths almost always do best unfiltered; the rest is tried. Strategies
    // are compared at a quick level, and only the winner is deflated at the highest one.
    std::vector<int> strategies;
    if (image.colorType == 3 || image.bitDepth < 8)
        strategies = {0, 5};
    else
        strategies = {5, 0, 1, 2, 4};
    int best = strategies.front();
    if (strategies.size() > 1) {
        const Image trial = sample(image);
        qsizetype smallest = -1;
        for (int strategy : strategies) {
            CancelScope::check();
            const qsizetype size = zlibCompress(filtered(trial, strategy), 6).size();
            if (smallest < 0 || size < smallest) {
                smallest = size;
                best = strategy;
            }
        }
    }
    CancelScope::check();
    const std::vector<uint8_t> rows = filtered(image, best);
    const QByteArray idat = PieceDeflater::compress(rows.data(), rows.size(), 12);
    CancelScope::check();

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    put32(ihdr, uint32_t(image.width));
    put32(ihdr, uint32_t(image.height));
    ihdr.append(char(image.bitDepth)).append(char(image.colorType)).append('\0').append('\0').append('\0');
    chunk(out, "IHDR", ihdr);
    // The profile before PLTE and IDAT, as PNG asks; only one that fits the pixels written.
    if (OutputMetadata::iccFits(metadata.icc, image.colorType == 0 || image.colorType == 4))
        chunk(out, "iCCP", QByteArray("icc\0\0", 5) + zlibCompress(std::vector<uint8_t>(metadata.icc.begin(), metadata.icc.end()), 9));
    if (!metadata.exif.isEmpty())
        chunk(out, "eXIf", metadata.exif);
    if (image.colorType == 3) {
        chunk(out, "PLTE", QByteArray(reinterpret_cast<const char *>(image.palette.data()), qsizetype(image.palette.size())));
        if (!image.alpha.empty())
            chunk(out, "tRNS", QByteArray(reinterpret_cast<const char *>(image.alpha.data()), qsizetype(image.alpha.size())));
    }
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
