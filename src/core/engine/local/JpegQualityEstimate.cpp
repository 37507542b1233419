// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegQualityEstimate.h"

#include "CodecLibrary.h"
#include "JpegErrorManager.h"
#include "JpegLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

// The example tables of the JPEG standard (ITU-T T.81, Annex K.1), natural order.
constexpr uint16_t StandardLuma[64] = {
    16, 11, 10, 16, 24, 40, 51, 61,     12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,     14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,   24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr uint16_t StandardChroma[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The low frequencies carry what a viewer sees of a picture's coarseness; the highest ones
// are often clamped at 255 or left fine by encoders that do not spend bits there anyway.
double weightAt(int k)
{
    const int u = k % 8, v = k / 8;
    return 1.0 / (1.0 + u + v);
}

// Weighted mean of log(table / standard(quality)): zero at the matching quality, and rising
// with the quality (finer standard steps make the ratio larger).
double logRatio(const JpegQualityEstimate::Table &table, bool chroma, int quality)
{
    const JpegQualityEstimate::Table s = JpegQualityEstimate::standard(quality, chroma);
    double sum = 0, weights = 0;
    for (int k = 0; k < 64; ++k) {
        const double w = weightAt(k);
        sum += w * std::log(double(std::max<uint16_t>(table[k], 1)) / s[k]);
        weights += w;
    }
    return sum / weights;
}

} // namespace

JpegQualityEstimate::Table JpegQualityEstimate::standard(int quality, bool chroma)
{
    quality = std::clamp(quality, 1, 100);
    const long scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    Table t{};
    for (int k = 0; k < 64; ++k)
        t[k] = uint16_t(std::clamp<long>(((chroma ? StandardChroma : StandardLuma)[k] * scale + 50) / 100, 1, 255));
    return t;
}

double JpegQualityEstimate::qualityOf(const Table &table, bool chroma)
{
    // The ratio rises with quality, in steps: find where it crosses zero, then interpolate
    // between the two qualities around the crossing.
    if (logRatio(table, chroma, 1) >= 0)
        return 1;
    if (logRatio(table, chroma, 100) <= 0)
        return 100;
    int lo = 1, hi = 100; // ratio(lo) < 0 <= ratio(hi)
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (logRatio(table, chroma, mid) < 0 ? lo : hi) = mid;
    }
    const double a = logRatio(table, chroma, lo), b = logRatio(table, chroma, hi);
    return b == a ? hi : lo - a / (b - a);
}

JpegQualityEstimate::Estimate JpegQualityEstimate::of(const Table &luma, const Table *chroma)
{
    Estimate e;
    const double y = qualityOf(luma, false);
    e.luma = int(std::lround(y));
    double all = y;
    if (chroma) {
        const double c = qualityOf(*chroma, true);
        e.chroma = int(std::lround(c));
        all = 0.75 * y + 0.25 * c;
    }
    e.quality = std::clamp(int(std::lround(all)), 1, 100);
    return e;
}

std::optional<JpegQualityEstimate::Estimate> JpegQualityEstimate::of(const QByteArray &jpeg)
{
    const JpegLibrary &library = codecLibrary<JpegLibrary>();
    JpegErrorManager errors;
    struct Decompress
    {
        const JpegLibrary &library;
        jpeg_decompress_struct info{};
        bool created = false;
        ~Decompress()
        {
            if (created)
                library.destroyDecompress(&info);
        }
    } d{library};
    jpeg_decompress_struct &info = d.info;
    if (setjmp(errors.jump))
        return std::nullopt;
    info.err = errors.install(library);
    library.createDecompress(&info);
    d.created = true;
    library.memSrc(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    library.readHeader(&info, TRUE);
    // The first component's table is the luma's (or the grey's); the second component's the
    // chroma's. Tables of more than 8 bits come from 12-bit files, not ours to judge.
    auto tableOf = [&](int component) -> std::optional<Table> {
        if (component >= info.num_components)
            return std::nullopt;
        const int slot = info.comp_info[component].quant_tbl_no;
        const JQUANT_TBL *q = slot >= 0 && slot < NUM_QUANT_TBLS ? info.quant_tbl_ptrs[slot] : nullptr;
        if (!q)
            return std::nullopt;
        Table t{};
        for (int k = 0; k < 64; ++k)
            t[k] = q->quantval[k];
        return t;
    };
    const std::optional<Table> luma = tableOf(0);
    const bool colour = info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    const std::optional<Table> chroma = colour ? tableOf(1) : std::nullopt;
    if (!luma || info.arith_code || info.data_precision != 8)
        return std::nullopt;
    return of(*luma, chroma ? &*chroma : nullptr);
}
