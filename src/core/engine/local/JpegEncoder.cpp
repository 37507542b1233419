// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegEncoder.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "JpegDestination.h"
#include "JpegErrorManager.h"
#include "JpegLibrary.h"
#include "JpegQualityEstimate.h"
#include "JpegScanSearch.h"
#include "JpegTrellis.h"
#include "LocalFailure.h"
#include "OutputMetadata.h"
#include "QualitySearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The picture's blocks: one luma and two chroma components (or the luma alone), the luma at
// twice the chroma's resolution both ways for 4:2:0.
struct Layout
{
    int width = 0;
    int height = 0;
    int components = 3;
    int factor = 1; // the luma's sampling factor, both ways
    int mcusAcross = 0;
    int mcusDown = 0;

    Layout(int w, int h, const JpegEncoder::Choices &choices)
        : width(w)
        , height(h)
        , components(choices.grey ? 1 : 3)
        , factor(choices.grey || choices.fullChroma ? 1 : 2)
    {
        mcusAcross = (width + mcuSize() - 1) / mcuSize();
        mcusDown = (height + mcuSize() - 1) / mcuSize();
    }
    int mcuSize() const { return 8 * factor; }
    int samplingOf(int c) const { return c == 0 ? factor : 1; }
    int blocksWide(int c) const { return mcusAcross * samplingOf(c); }
    int blocksHigh(int c) const { return mcusDown * samplingOf(c); }
};

// JPEG's forward DCT (T.81 A.3.3) as two products with the cosine matrix, in floating point:
// exact to the rounding, unlike libjpeg's integer approximations.
class Dct
{
public:
    Dct()
    {
        for (int u = 0; u < 8; ++u) {
            const double c = u == 0 ? std::sqrt(0.5) : 1.0;
            for (int x = 0; x < 8; ++x)
                m_basis[u][x] = float(0.5 * c * std::cos((2 * x + 1) * u * M_PI / 16));
        }
    }
    // in: 8 rows of 8 samples, level-shifted, `stride` floats apart.
    void forward(const float *in, std::size_t stride, float out[64]) const
    {
        float rows[8][8];
        for (int y = 0; y < 8; ++y) {
            const float *line = in + y * stride;
            for (int u = 0; u < 8; ++u) {
                float s = 0;
                for (int x = 0; x < 8; ++x)
                    s += m_basis[u][x] * line[x];
                rows[y][u] = s;
            }
        }
        for (int u = 0; u < 8; ++u) {
            for (int v = 0; v < 8; ++v) {
                float s = 0;
                for (int y = 0; y < 8; ++y)
                    s += m_basis[v][y] * rows[y][u];
                out[v * 8 + u] = s;
            }
        }
    }

private:
    float m_basis[8][8];
};

// One row of MCUs at a time: the pixels to YCbCr (JFIF's equations, kept in floating point),
// the chroma averaged over 2×2 for 4:2:0, edges repeated out to whole MCUs, then each block's
// DCT. coefficients[c] holds the row's blocks of component c, block row by block row.
class Transform
{
public:
    Transform(const Raster &raster, const Layout &layout)
        : m_raster(raster)
        , m_layout(layout)
        , m_paddedWidth(std::size_t(layout.mcusAcross) * layout.mcuSize())
        , m_margin(layout.components == 3 && layout.factor == 2 ? 2 : 0)
    {
        const std::size_t rows = std::size_t(layout.mcuSize() + 2 * m_margin);
        for (int c = 0; c < layout.components; ++c) {
            m_planes[c].resize(m_paddedWidth * rows);
            coefficients[c].resize(std::size_t(layout.blocksWide(c)) * layout.samplingOf(c) * 64);
        }
        if (m_margin) {
            const std::size_t half = m_paddedWidth / 2;
            m_down.resize(half * std::size_t(layout.mcuSize() / 2 + 2));
            for (int c = 1; c < 3; ++c)
                m_chroma[c].resize(half * std::size_t(layout.mcuSize() / 2));
        }
    }

    void row(int mcuRow)
    {
        const int mcu = m_layout.mcuSize();
        const int channels = m_raster.channels();
        // Plane row r + margin holds the picture's row mcuRow × mcu + r; the chroma of 4:2:0
        // looks two rows past the MCU row either way, for the filter below.
        for (int r = -m_margin; r < mcu + m_margin; ++r) {
            const uint8_t *src = m_raster.row(std::clamp(mcuRow * mcu + r, 0, m_layout.height - 1));
            const std::size_t at = std::size_t(r + m_margin) * m_paddedWidth;
            float *py = m_planes[0].data() + at;
            float *pb = m_layout.components == 3 ? m_planes[1].data() + at : nullptr;
            float *pr = m_layout.components == 3 ? m_planes[2].data() + at : nullptr;
            for (std::size_t x = 0; x < m_paddedWidth; ++x) {
                const uint8_t *p = src + std::min<std::size_t>(x, std::size_t(m_layout.width) - 1) * channels;
                const float red = p[0], g = p[1], b = p[2];
                py[x] = 0.299f * red + 0.587f * g + 0.114f * b - 128.0f;
                if (pb) {
                    pb[x] = -0.168735892f * red - 0.331264108f * g + 0.5f * b;
                    pr[x] = 0.5f * red - 0.418687589f * g - 0.081312411f * b;
                }
            }
        }
        const std::size_t chromaStride = m_margin ? m_paddedWidth / 2 : m_paddedWidth;
        if (m_margin) {
            // The decoder's upsampling blurs the halved chroma once more; a slight sharpening
            // here (1 + 2a, −a either side, both ways) gives some of it back: 1–2 % fewer bytes
            // at equal Butteraugli, SSIMULACRA unchanged (a = 0.06–0.1 alike, 0.2 worse).
            constexpr float a = 0.08f;
            const int down = mcu / 2 + 2;
            for (int c = 1; c < 3; ++c) {
                const float *plane = m_planes[c].data();
                // 2×2 means, one row above and below the MCU row's own, sharpened across.
                for (int j = 0; j < down; ++j) {
                    const float *p = plane + std::size_t(2 * j) * m_paddedWidth;
                    const float *q = p + m_paddedWidth;
                    float *out = m_down.data() + std::size_t(j) * chromaStride;
                    for (std::size_t x = 0; x < chromaStride; ++x)
                        out[x] = 0.25f * (p[2 * x] + p[2 * x + 1] + q[2 * x] + q[2 * x + 1]);
                    {
                        float left = out[0];
                        for (std::size_t x = 0; x < chromaStride; ++x) {
                            const float v = out[x];
                            const float right = x + 1 < chromaStride ? out[x + 1] : v;
                            out[x] = (1 + 2 * a) * v - a * (left + right);
                            left = v;
                        }
                    }
                }
                for (int j = 0; j < mcu / 2; ++j) {
                    const float *up = m_down.data() + std::size_t(j) * chromaStride;
                    const float *mid = up + chromaStride, *dn = mid + chromaStride;
                    float *out = m_chroma[c].data() + std::size_t(j) * chromaStride;
                    for (std::size_t x = 0; x < chromaStride; ++x)
                        out[x] = (1 + 2 * a) * mid[x] - a * (up[x] + dn[x]);
                }
            }
        }
        for (int c = 0; c < m_layout.components; ++c) {
            const std::size_t stride = c == 0 ? m_paddedWidth : chromaStride;
            const float *plane = c > 0 && m_margin ? m_chroma[c].data() : m_planes[c].data() + std::size_t(m_margin) * m_paddedWidth;
            const int wide = m_layout.blocksWide(c);
            float *out = coefficients[c].data();
            for (int by = 0; by < m_layout.samplingOf(c); ++by) {
                for (int bx = 0; bx < wide; ++bx, out += 64)
                    m_dct.forward(plane + std::size_t(by) * 8 * stride + std::size_t(bx) * 8, stride, out);
            }
        }
    }

    std::vector<float> coefficients[3];

private:
    const Raster &m_raster;
    const Layout &m_layout;
    const std::size_t m_paddedWidth;
    const int m_margin;
    std::vector<float> m_planes[3];
    std::vector<float> m_down;
    std::vector<float> m_chroma[3];
    Dct m_dct;
};

using Tables = std::array<std::array<uint16_t, 64>, 2>;

struct Compress
{
    const JpegLibrary &jpeg;
    jpeg_compress_struct info{};
    bool created = false;
    ~Compress()
    {
        if (created)
            jpeg.destroyCompress(&info);
    }
};

[[noreturn]] void failed(const JpegErrorManager &errors)
{
    CancelScope::check();
    throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjpeg: %1").arg(QString::fromLatin1(errors.message)));
}

// A compression object set up for a picture of the layout's kind, height rows tall, with
// virtual coefficient arrays to fill and then write. One write per object: libjpeg frees the
// arrays when the stream is finished.
class CoefficientFile
{
public:
    CoefficientFile(const Layout &layout, int height, const Tables &tables)
        : m_layout(layout)
        , c{codecLibrary<JpegLibrary>()}
    {
        if (setjmp(m_errors.jump))
            failed(m_errors);
        const JpegLibrary &jpeg = c.jpeg;
        c.info.err = m_errors.install(jpeg);
        jpeg.createCompress(&c.info);
        c.created = true;
        m_progress.progress_monitor = JpegErrorManager::stopOnCancel;
        c.info.progress = &m_progress;
        m_destination.install(&c.info);
        c.info.image_width = JDIMENSION(layout.width);
        c.info.image_height = JDIMENSION(height);
        c.info.input_components = layout.components;
        c.info.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg.setDefaults(&c.info);
        for (int t = 0; t < 2; ++t) {
            if (!c.info.quant_tbl_ptrs[t])
                c.info.quant_tbl_ptrs[t] = jpeg.allocQuantTable(reinterpret_cast<j_common_ptr>(&c.info));
            for (int k = 0; k < 64; ++k)
                c.info.quant_tbl_ptrs[t]->quantval[k] = tables[t][k];
            c.info.quant_tbl_ptrs[t]->sent_table = FALSE;
        }
        const int down = (height + layout.mcuSize() - 1) / layout.mcuSize();
        for (int i = 0; i < layout.components; ++i) {
            jpeg_component_info &comp = c.info.comp_info[i];
            comp.h_samp_factor = comp.v_samp_factor = layout.samplingOf(i);
            comp.quant_tbl_no = i == 0 ? 0 : 1;
            comp.dc_tbl_no = comp.ac_tbl_no = i == 0 ? 0 : 1;
            m_arrays[i] = c.info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&c.info), JPOOL_IMAGE, TRUE,
                                                          JDIMENSION(layout.blocksWide(i)),
                                                          JDIMENSION(down * layout.samplingOf(i)),
                                                          JDIMENSION(layout.samplingOf(i)));
        }
        c.info.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&c.info));
    }

    // Block row `row` of component `component`, to fill.
    JBLOCKROW blocks(int component, int row)
    {
        if (setjmp(m_errors.jump))
            failed(m_errors);
        return c.info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&c.info), m_arrays[component],
                                              JDIMENSION(row), 1, TRUE)[0];
    }

    // An empty script: sequential. The script must outlive the call.
    QByteArray write(const JpegScanSearch::Script &script, const QByteArray &exif, const QByteArray &icc)
    {
        if (setjmp(m_errors.jump))
            failed(m_errors);
        const JpegLibrary &jpeg = c.jpeg;
        c.info.optimize_coding = TRUE;
        c.info.scan_info = script.empty() ? nullptr : script.data();
        c.info.num_scans = int(script.size());
        jpeg.writeCoefficients(&c.info, m_arrays);
        if (!exif.isEmpty() && exif.size() <= 65533 - 6) {
            const QByteArray app1 = QByteArray("Exif\0\0", 6) + exif;
            jpeg.writeMarker(&c.info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.constData()),
                             unsigned(app1.size()));
        }
        if (OutputMetadata::iccFits(icc, m_layout.components == 1))
            jpeg.writeIccProfile(&c.info, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
        jpeg.finishCompress(&c.info);
        return m_destination.take();
    }

private:
    const Layout &m_layout;
    JpegErrorManager m_errors;
    JpegDestination m_destination;
    jpeg_progress_mgr m_progress{};
    Compress c;
    jvirt_barray_ptr m_arrays[3] = {};
};

// The rows of MCUs a pass looks at when it needs a part of the picture only: spread evenly,
// about `blocks` blocks in all; every row of a small picture.
std::vector<int> sampledRows(const Layout &layout, long blocks)
{
    long perRow = 0;
    for (int c = 0; c < layout.components; ++c)
        perRow += long(layout.blocksWide(c)) * layout.samplingOf(c);
    const int wanted = int(std::clamp<long>(blocks / std::max(1L, perRow), 1, layout.mcusDown));
    std::vector<int> rows;
    for (int i = 0; i < wanted; ++i)
        rows.push_back(int(long(i) * layout.mcusDown / wanted));
    return rows;
}

// Enough blocks for the code lengths and the layout to come out as on the whole picture (on
// skimage and the wallpapers at 1024 pixels: 0.03 % more bytes than samples 2–5 times larger,
// in 0.55 of the time); a small picture is its own sample.
constexpr long RateSampleBlocks = 12000;
constexpr long ScanSampleBlocks = 8000;

QByteArray encodeCoefficients(const Raster &raster, const JpegEncoder::Settings &settings, const QByteArray &exif,
                              const QByteArray &icc)
{
    const Layout layout(raster.width(), raster.height(), settings.choices);
    const Tables tables = {JpegEncoder::table(settings.quality, false, settings.choices.fullChroma),
                           JpegEncoder::table(settings.quality, true, settings.choices.fullChroma)};
    auto tableOf = [&](int component) { return tables[component == 0 ? 0 : 1].data(); };

    // Busy blocks hide more error than smooth ones: their bits weigh more against it.
    auto lambdaOf = [&](const float *coefficients) {
        if (settings.masking <= 0)
            return settings.lambda;
        float energy = 0;
        for (int k = 1; k < 64; ++k)
            energy += coefficients[k] * coefficients[k];
        return settings.lambda * (1.0f + energy / 63.0f / settings.masking);
    };
    Transform transform(raster, layout);
    // The trellis needs the code lengths the scans will have: learnt from a sample, first
    // from plain rounding, then from the trellis's own choices.
    JpegTrellis::Rate rates[2] = {JpegTrellis::Rate::initial(), JpegTrellis::Rate::initial()};
    int16_t block[64];
    if (settings.lambda > 0) {
        const std::vector<int> rows = sampledRows(layout, RateSampleBlocks);
        for (int pass = 0; pass < 2; ++pass) {
            std::array<uint32_t, 256> counts[2] = {};
            for (int r : rows) {
                CancelScope::check();
                transform.row(r);
                for (int c = 0; c < layout.components; ++c) {
                    const std::vector<float> &coefficients = transform.coefficients[c];
                    const int t = c == 0 ? 0 : 1;
                    for (std::size_t b = 0; b < coefficients.size() / 64; ++b) {
                        JpegTrellis::quantise(coefficients.data() + b * 64, tableOf(c), rates[t],
                                              pass == 0 ? 0.0f : lambdaOf(coefficients.data() + b * 64), block);
                        JpegTrellis::count(block, counts[t]);
                    }
                }
            }
            for (int t = 0; t < 2; ++t)
                rates[t] = JpegTrellis::Rate::fromCounts(counts[t]);
        }
    }

    CoefficientFile file(layout, layout.height, tables);
    for (int r = 0; r < layout.mcusDown; ++r) {
        CancelScope::check();
        transform.row(r);
        for (int c = 0; c < layout.components; ++c) {
            const float *coefficients = transform.coefficients[c].data();
            const int t = c == 0 ? 0 : 1;
            for (int by = 0; by < layout.samplingOf(c); ++by) {
                JBLOCKROW out = file.blocks(c, r * layout.samplingOf(c) + by);
                for (int bx = 0; bx < layout.blocksWide(c); ++bx, coefficients += 64) {
                    JpegTrellis::quantise(coefficients, tableOf(c), rates[t], lambdaOf(coefficients), block);
                    std::copy(block, block + 64, out[bx]);
                }
            }
        }
    }

    JpegScanSearch::Script script;
    if (settings.searchScans) {
        // The layouts are tried on a sample of the rows just made: a file of those rows alone.
        const std::vector<int> rows = sampledRows(layout, ScanSampleBlocks);
        std::vector<JCOEF> sample[3];
        for (int c = 0; c < layout.components; ++c) {
            const int per = layout.samplingOf(c);
            for (int r : rows) {
                for (int by = 0; by < per; ++by) {
                    JBLOCKROW from = file.blocks(c, r * per + by);
                    sample[c].insert(sample[c].end(), from[0], from[0] + std::size_t(layout.blocksWide(c)) * 64);
                }
            }
        }
        const int sampleHeight = std::min(layout.height, int(rows.size()) * layout.mcuSize());
        script = JpegScanSearch::choose(layout.components, [&](const JpegScanSearch::Script &trial) {
            CoefficientFile part(layout, sampleHeight, tables);
            for (int c = 0; c < layout.components; ++c) {
                const std::size_t wide = std::size_t(layout.blocksWide(c)) * 64;
                const int high = int(sample[c].size() / wide);
                for (int y = 0; y < high; ++y)
                    std::memcpy(part.blocks(c, y)[0], sample[c].data() + y * wide, wide * sizeof(JCOEF));
            }
            return long(part.write(trial, {}, {}).size());
        });
    }
    return file.write(script, exif, icc);
}

} // namespace

std::array<uint16_t, 64> JpegEncoder::table(int quality, bool chroma, bool fullChroma)
{
    // The standard table's steps relative to its DC step, raised to a power below one: the
    // same DC step as libjpeg's at this quality, finer high frequencies. On Butteraugli and
    // SSIMULACRA alike, at equal distance, these take 3–6 % fewer bytes than the standard
    // tables on photographs and artwork; chroma, which 4:2:0 has already smoothed, wants the
    // flattest. At 4:4:4 the chroma has four times the blocks and each matters less: coarser.
    constexpr double LumaShape = 0.6, ChromaShape = 0.4, FullChromaScale = 2.5;
    const std::array<uint16_t, 64> base = JpegQualityEstimate::standard(50, chroma);
    quality = std::clamp(quality, 1, 100);
    const double scale = (quality < 50 ? 50.0 / quality : 2.0 - quality / 50.0) * (chroma && fullChroma ? FullChromaScale : 1.0);
    std::array<uint16_t, 64> t{};
    for (int k = 0; k < 64; ++k) {
        const double shaped = base[0] * std::pow(double(base[k]) / base[0], chroma ? ChromaShape : LumaShape);
        t[k] = uint16_t(std::clamp(std::lround(shaped * scale), 1L, 255L));
    }
    return t;
}

double JpegEncoder::sharpChromaShare(const Raster &raster)
{
    // 2×2 cells, as 4:2:0 averages them: a cell whose Cb or Cr spans more than this loses a
    // colour edge (red text on white spans over 100; a photograph's cells rarely 20).
    constexpr float Edge = 40;
    const int channels = raster.channels();
    long cells = 0, sharp = 0;
    for (int y = 0; y + 1 < raster.height(); y += 2) {
        const uint8_t *rows[2] = {raster.row(y), raster.row(y + 1)};
        for (int x = 0; x + 1 < raster.width(); x += 2) {
            float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
            for (int i = 0; i < 4; ++i) {
                const uint8_t *p = rows[i / 2] + (x + i % 2) * channels;
                const float cb = -0.168735892f * p[0] - 0.331264108f * p[1] + 0.5f * p[2];
                const float cr = 0.5f * p[0] - 0.418687589f * p[1] - 0.081312411f * p[2];
                lo[0] = std::min(lo[0], cb), hi[0] = std::max(hi[0], cb);
                lo[1] = std::min(lo[1], cr), hi[1] = std::max(hi[1], cr);
            }
            ++cells;
            if (hi[0] - lo[0] > Edge || hi[1] - lo[1] > Edge)
                ++sharp;
        }
    }
    return cells ? double(sharp) / cells : 0;
}

JpegEncoder::Choices JpegEncoder::choose(const Raster &raster, bool grey)
{
    Choices choices;
    choices.grey = grey;
    // 4:4:4 doubles the coefficients a picture holds while it is written: past this size the
    // memory budget's share for a picture would not hold them beside the pixels.
    constexpr qint64 FullChromaPixels = 24'000'000;
    if (!grey && qint64(raster.width()) * raster.height() <= FullChromaPixels)
        choices.fullChroma = sharpChromaShare(QualitySearch::sample(raster)) > FullChromaShare;
    return choices;
}

QByteArray JpegEncoder::encode(const Raster &raster, const Settings &settings, const QByteArray &exif, const QByteArray &icc)
{
    return encodeCoefficients(raster, settings, exif, icc);
}

QByteArray JpegEncoder::encode(const Raster &raster, int quality, bool grey, const QByteArray &exif, const QByteArray &icc)
{
    Settings settings;
    settings.quality = quality;
    settings.choices.grey = grey;
    return encode(raster, settings, exif, icc);
}

QByteArray JpegEncoder::encodeQuick(const Raster &raster, int quality, bool grey)
{
    Settings settings;
    settings.quality = quality;
    settings.choices.grey = grey;
    settings.searchScans = false;
    return encode(raster, settings);
}

qint64 JpegEncoder::memoryNeed(qint64 width, qint64 height)
{
    // The coefficients of every component at full resolution (4:4:4), for the scan search.
    return width * height * 6;
}
