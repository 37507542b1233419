// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalCompressor.h"

#include "AvifEncoder.h"
#include "Butteraugli.h"
#include "CancelScope.h"
#include "ExifSubset.h"
#include "ImageFormat.h"
#include "ImageHeader.h"
#include "LocalDecoder.h"
#include "JpegEncoder.h"
#include "JpegQualityEstimate.h"
#include "JpegTranscoder.h"
#include "OutputMetadata.h"
#include "PngEncoder.h"
#include "QualitySearch.h"
#include "QualityTarget.h"
#include "Resizer.h"
#include "WebpEncoder.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <optional>

namespace {

// The settings each lossy encoder's search runs over (higher is closer to the original).
// With the slope of the distance's logarithm each one usually has near the answer (medians on
// bench/local's wallpapers); WebP's is too uneven (steep, then flat) to jump by.
constexpr QualitySearch::Range JpegRange{20, 98, -1, 0.035};
constexpr QualitySearch::Range WebpRange{5, 100};
// Where each one's answer lay at Smallest, Balanced and High, in the middle of bench/local's
// photographs and wallpapers: the search's first trial, so that one or two more find it.
constexpr std::array<int, 3> JpegExpected{62, 81, 92};
constexpr std::array<int, 3> WebpExpected{78, 88, 96};
constexpr std::array<int, 3> AvifExpected{40, 50, 60};
// libwebp's near-lossless levels that differ (0, 20 … 80: 5 to 1 bits of each sample may go),
// as settings 0 … 4.
constexpr QualitySearch::Range NearLosslessRange{0, 4};
// AV1's quantizer 63 (smallest) … 0, as settings 0 … 63.
constexpr QualitySearch::Range AvifRange{8, 63, -1, 0.04};
constexpr int AvifQuantizers = 63;

Raster roundTrip(const QByteArray &encoded)
{
    const ImageHeader header = ImageHeader::read(encoded, std::numeric_limits<qint64>::max());
    return LocalDecoder::decode(encoded, header).raster;
}

struct Background
{
    uint8_t r = 255, g = 255, b = 255;
};

Background backgroundOf(const QString &text)
{
    if (text == QLatin1String("black"))
        return {0, 0, 0};
    QString hex = text.mid(1);
    if (hex.size() == 3)
        hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!text.startsWith(QLatin1Char('#')) || hex.size() != 6 || !ok)
        return {};
    return {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

OutputMetadata metadataFor(const Decoded &decoded, const OutputOptions &options, bool keepOrientation)
{
    OutputMetadata metadata;
    ExifSubset::Keep keep;
    keep.orientation = keepOrientation;
    keep.copyright = options.preserveCopyright;
    keep.creation = options.preserveCreation;
    keep.location = options.preserveLocation;
    metadata.exif = ExifSubset::subset(decoded.exif, keep);
    // Not metadata to drop: the colours depend on it.
    metadata.icc = decoded.icc;
    for (const auto &[key, text] : decoded.texts) {
        const QByteArray lower = key.toLower();
        if ((options.preserveCopyright && lower == "copyright") || (options.preserveCreation && lower == "creation time"))
            metadata.texts.emplace_back(key, text);
    }
    return metadata;
}

// A range whose search starts where the answer usually lies at this quality: between the
// presets' answers in proportion to the level, the nearest preset's beyond them.
QualitySearch::Range expectedAt(QualitySearch::Range range, const std::array<int, 3> &atPresets, const Quality &quality)
{
    const int levels[3] = {Quality::levelOf(Quality::Preset::Smallest), Quality::levelOf(Quality::Preset::Balanced),
                           Quality::levelOf(Quality::Preset::High)};
    const int level = std::clamp(quality.level(), levels[0], levels[2]);
    const int i = level <= levels[1] ? 0 : 1;
    range.start = atPresets[i] + (atPresets[i + 1] - atPresets[i]) * (level - levels[i]) / (levels[i + 1] - levels[i]);
    return range;
}

// libwebp's method for the search and the output alike, so each trial is the output's own
// encoding: the slowest and smallest for Smallest and High, the default for Balanced.
int webpMethod(const Quality &quality)
{
    return quality.level() >= Quality::levelOf(Quality::Preset::High)
            || quality.level() <= Quality::levelOf(Quality::Preset::Smallest)
        ? 6
        : 4;
}

// Drawn rather than photographed: most pixels repeat their left neighbour exactly, which noise
// in a photograph never lets happen. Such pictures keep their colour edges (AVIF at 4:4:4) and
// try WebP's near-lossless mode.
bool looksDrawn(const Raster &sample)
{
    const int channels = sample.channels();
    qint64 same = 0;
    for (int y = 0; y < sample.height(); ++y) {
        const uint8_t *row = sample.row(y);
        for (int x = 1; x < sample.width(); ++x)
            same += std::memcmp(row + x * channels, row + (x - 1) * channels, std::size_t(channels)) == 0;
    }
    return same * 2 >= qint64(sample.width()) * sample.height();
}

// One output, and how far it looks from the original (none when every pixel is kept).
struct Made
{
    QByteArray bytes;
    std::optional<PerceptualDistance> distance;
    bool reached = true; // within the target (false: the encoder's closest setting is not)
};

// The smaller of two outputs, one within the target preferred to one that is not.
std::optional<Made> better(std::optional<Made> a, std::optional<Made> b)
{
    if (!a || !b)
        return a ? a : b;
    if (a->reached != b->reached)
        return a->reached ? a : b;
    return b->bytes.size() < a->bytes.size() ? b : a;
}

// A lossy encoder as the search drives it: the sample at a setting, and the whole picture
// with its metadata at the setting found.
struct LossyCodec
{
    QualitySearch::Range range;
    std::function<QByteArray(const Raster &, int setting)> trial;
    std::function<QByteArray(const Raster &, int setting)> output;
    std::function<Raster(const QByteArray &)> decode = roundTrip;
};

// Everything one call needs to encode the decoded picture to one type.
class Encoding
{
public:
    // rewritable: the original is a JPEG whose coefficients would stand for these pixels (not
    // turned, not resized), so one no finer than what the search picks is only rewritten.
    Encoding(Decoded &decoded, const QByteArray &original, bool rewritable, const ImageHeader &header,
             const OutputOptions &options)
        : m_decoded(decoded)
        , m_original(original)
        , m_rewritable(rewritable)
        , m_header(header)
        , m_options(options)
        , m_target(options.quality)
    {
    }

    // Whether to() gave the JPEG original's own coefficients, rewritten.
    bool rewroteOriginal() const { return m_rewroteOriginal; }

    // The type's output at the quality asked for; with a size limit, the closest one that fits
    // (none when even Smallest's does not).
    std::optional<Made> to(const QString &type, const OutputMetadata &metadata, bool last)
    {
        const Raster &raster = m_decoded.raster;
        const ImageFormat *format = ImageFormat::byMediaType(type);
        if (!format || !format->local.output)
            throw LocalError(LocalFailure::Unsupported, QCoreApplication::translate("LocalCompressor", "cannot write %1").arg(type));
        switch (format->id) {
        case ImageFormat::Id::Png:
            return png(metadata, last);
        case ImageFormat::Id::Jpeg:
            return jpeg(metadata);
        case ImageFormat::Id::WebP: {
            if (m_target.lossless() || (m_header.format == ImageHeader::Format::WebP && m_header.lossless)) {
                Made made{WebpEncoder::encodeLossless(raster, metadata.exif, metadata.icc), std::nullopt};
                if (fits(made))
                    return made;
            }
            const int method = webpMethod(m_options.quality);
            const LossyCodec codec{
                expectedAt(WebpRange, WebpExpected, m_options.quality),
                [method](const Raster &sample, int q) { return WebpEncoder::encodeLossy(sample, {q, method, true}); },
                [method, &metadata](const Raster &picture, int q) {
                    return WebpEncoder::encodeLossy(picture, {q, method, true}, metadata.exif, metadata.icc);
                }};
            std::optional<Made> made = lossy(raster, codec);
            // Drawn pictures: near-lossless keeps flat areas flat, and often wins; it is also
            // the way to closer than lossy WebP, whose colour is always halved, can go.
            if ((drawn() && nearLosslessMayWin(raster, made)) || (made && !made->reached)) {
                const LossyCodec near{
                    NearLosslessRange,
                    [](const Raster &sample, int level) { return WebpEncoder::encodeNearLossless(sample, level * 20); },
                    [&metadata](const Raster &picture, int level) {
                        return WebpEncoder::encodeNearLossless(picture, level * 20, metadata.exif, metadata.icc);
                    }};
                made = better(std::move(made), lossy(raster, near));
            }
            if (made && !made->reached)
                made = better(std::move(made), lossless(Made{WebpEncoder::encodeLossless(raster, metadata.exif, metadata.icc), std::nullopt}));
            return made;
        }
        case ImageFormat::Id::Avif: {
            if (m_target.lossless()) {
                Made made{AvifEncoder::encode(raster, {0, true, true}, metadata.exif, metadata.icc), std::nullopt};
                if (fits(made))
                    return made;
            }
            const int channels = raster.channels();
            const auto codec = [&](bool full) {
                return LossyCodec{
                    expectedAt(AvifRange, AvifExpected, m_options.quality),
                    [full](const Raster &sample, int s) { return AvifEncoder::encode(sample, {AvifQuantizers - s, full, false}); },
                    [full, &metadata](const Raster &picture, int s) {
                        return AvifEncoder::encode(picture, {AvifQuantizers - s, full, false}, metadata.exif, metadata.icc);
                    },
                    [channels](const QByteArray &bytes) { return AvifEncoder::decode(bytes, channels); }};
            };
            const bool full = drawn();
            std::optional<Made> made = lossy(raster, codec(full));
            // A photograph whose colour detail halved chroma cannot keep (saturated flowers,
            // leaves) often still can at 4:4:4, at a tenth of the lossless bytes.
            if (made && !made->reached && !full)
                made = better(std::move(made), lossy(raster, codec(true)));
            if (made && !made->reached)
                made = better(std::move(made),
                              lossless(Made{AvifEncoder::encode(raster, {0, true, true}, metadata.exif, metadata.icc), std::nullopt}));
            return made;
        }
        }
        Q_UNREACHABLE();
    }

private:
    bool drawn()
    {
        if (!m_drawn)
            m_drawn = looksDrawn(QualitySearch::sample(m_decoded.raster));
        return *m_drawn;
    }

    // Near-lossless at its smallest, on the sample, against the lossy output per pixel: a
    // photograph with flat stretches looks drawn, and its near-lossless trials (lossless
    // encodes) only cost time when even the smallest is larger.
    bool nearLosslessMayWin(const Raster &picture, const std::optional<Made> &lossy)
    {
        if (!lossy || !lossy->reached)
            return true;
        const Raster sample = QualitySearch::sample(picture);
        const double smallest = double(WebpEncoder::encodeNearLossless(sample, NearLosslessRange.lowest * 20).size())
            / (double(sample.width()) * sample.height());
        // The whole picture gives lossless coding more context than the sample's tiles: a
        // fifth is left for that.
        return smallest * picture.width() * picture.height() * 0.8 < double(lossy->bytes.size());
    }

    bool fits(const Made &made) const { return m_options.maxSize <= 0 || made.bytes.size() <= m_options.maxSize; }
    // Every pixel kept: within any target, when it fits.
    std::optional<Made> lossless(Made made) const
    {
        made.distance = std::nullopt;
        made.reached = true;
        return fits(made) ? std::optional(std::move(made)) : std::nullopt;
    }

    // The lowest setting that meets the target, then, when the output is over the size limit,
    // the highest setting whose output fits, no lower than Smallest's.
    std::optional<Made> lossy(const Raster &picture, const LossyCodec &codec)
    {
        const Raster sample = QualitySearch::sample(picture);
        const auto encodeDecode = [&](int setting) { return codec.decode(codec.trial(sample, setting)); };
        const double wanted = QualitySearch::sampleTarget(
            picture, m_target.lossless() ? QualityTarget(Quality::fromLevel(Quality::Highest - 1)).distance()
                                         : m_target.distance());
        QualitySearch::Trial found = QualitySearch::find(sample, encodeDecode, codec.range, wanted);
        CancelScope::check();
        Made made{codec.output(picture, found.setting), found.distance, found.reached};
        if (fits(made))
            return made;
        const double floor = std::max(wanted, QualitySearch::sampleTarget(picture, QualityTarget::floor().distance()));
        const QualitySearch::Trial lowest =
            QualitySearch::find(sample, encodeDecode, {codec.range.lowest, found.setting}, floor);
        Made fitting{codec.output(picture, lowest.setting), lowest.distance};
        if (!fits(fitting))
            return std::nullopt;
        // Bytes grow with the setting: halve between the lowest, which fits, and found, which
        // does not.
        int lo = lowest.setting, hi = found.setting - 1;
        while (lo < hi) {
            CancelScope::check();
            const int mid = (lo + hi + 1) / 2;
            Made trial{codec.output(picture, mid), std::nullopt};
            if (fits(trial)) {
                lo = mid;
                fitting = std::move(trial);
            } else {
                hi = mid - 1;
            }
        }
        if (lo != lowest.setting)
            fitting.distance = Butteraugli::compare(sample, encodeDecode(lo));
        return fitting;
    }

    std::optional<Made> png(const OutputMetadata &metadata, bool last)
    {
        Raster &raster = m_decoded.raster;
        const bool limited = m_options.maxSize > 0;
        // From High up, 16-bit samples keep every bit (the raster has 8).
        if (!m_decoded.sixteenBitPng.isEmpty() && m_options.resize == OutputOptions::Resize::Off
            && m_options.quality.level() >= Quality::levelOf(Quality::Preset::High)) {
            if (std::optional<QByteArray> wide = PngEncoder::encodeSixteen(m_decoded.sixteenBitPng, m_header, metadata)) {
                Made made{std::move(*wide), std::nullopt};
                if (fits(made) || !limited)
                    return made;
            }
        }
        if (m_target.lossless()) {
            // The pixels are needed again only when the size limit might call for a palette.
            Made made{PngEncoder::encodeLossless(last && !limited ? std::move(raster) : Raster(raster), metadata),
                      std::nullopt};
            if (fits(made) || !limited)
                return made;
        }
        const double wanted = m_target.lossless() ? QualityTarget(Quality::fromLevel(Quality::Highest - 1)).distance()
                                                  : m_target.distance();
        const auto made = [&](double distance) {
            PngEncoder::Made png = PngEncoder::encode(raster, metadata, distance);
            return Made{std::move(png.bytes), png.distance};
        };
        Made closest = made(wanted);
        if (fits(closest))
            return closest;
        // Over the size limit: the closest look that fits, down to Smallest's distance.
        double near = wanted, far = std::max(wanted, QualityTarget::floor().distance());
        Made fitting = made(far);
        if (!fits(fitting))
            return std::nullopt;
        for (int step = 0; step < 3 && far > near * 1.05; ++step) {
            const double mid = std::sqrt(near * far);
            Made trial = made(mid);
            if (fits(trial)) {
                far = mid;
                fitting = std::move(trial);
            } else {
                near = mid;
            }
        }
        return fitting;
    }

    std::optional<Made> jpeg(const OutputMetadata &metadata)
    {
        const Raster &raster = m_decoded.raster;
        const bool grey = m_decoded.grey || (m_header.format != ImageHeader::Format::Jpeg && raster.isGrey());
        // Under Lossless only a size limit can ask for a lossy step: from the top down.
        if (m_target.lossless() && m_options.maxSize <= 0)
            throw LocalError(LocalFailure::Unsupported,
                             QCoreApplication::translate("LocalCompressor", "a JPEG cannot keep every pixel: choose a lower quality or another type"));
        Raster flat;
        if (raster.hasAlpha()) {
            const Background back = backgroundOf(m_options.background);
            flat = raster.flattened(back.r, back.g, back.b);
        }
        const Raster &picture = raster.hasAlpha() ? flat : raster;
        // Chroma subsampling is chosen once, from the pixels; trials are sequential, the same
        // pixels as the output.
        const JpegEncoder::Choices choices = JpegEncoder::choose(picture, grey);
        // An original whose own tables are no finer than those of a setting has nothing to give
        // up to it: a re-encode would only add loss. At such a setting the output is the
        // original's coefficients, rewritten. Without a size limit that is the answer as soon as
        // the search lands there, and the pixels go before the coefficients are read (a
        // 50-megapixel photo's take as much again); under one, lower settings may follow.
        const std::optional<JpegQualityEstimate::Estimate> original =
            m_rewritable ? JpegQualityEstimate::of(m_original) : std::nullopt;
        const bool limited = m_options.maxSize > 0;
        QByteArray rewritten;
        bool rewrite = false;
        const LossyCodec codec{
            expectedAt(JpegRange, JpegExpected, m_options.quality),
            [choices](const Raster &sample, int q) {
                return JpegEncoder::encode(sample, {.quality = q, .choices = choices, .searchScans = false});
            },
            [&](const Raster &whole, int q) {
                if (original) {
                    const auto luma = JpegEncoder::table(q, false, choices.fullChroma);
                    const auto chroma = JpegEncoder::table(q, true, choices.fullChroma);
                    if (original->quality <= JpegQualityEstimate::of(luma, grey ? nullptr : &chroma).quality) {
                        rewrite = true;
                        if (limited && rewritten.isEmpty())
                            rewritten = JpegTranscoder::transcode(m_original, metadata.exif, metadata.icc);
                        return rewritten;
                    }
                }
                return JpegEncoder::encode(whole, {.quality = q, .choices = choices}, metadata.exif, metadata.icc);
            }};
        std::optional<Made> made = lossy(picture, codec);
        if (made && rewrite && made->bytes == rewritten) {
            m_rewroteOriginal = true;
            made->distance = std::nullopt; // nothing lost
            made->reached = true;
            if (!limited) {
                m_decoded.raster = Raster();
                made->bytes = JpegTranscoder::transcode(m_original, metadata.exif, metadata.icc);
            }
        }
        return made;
    }

    Decoded &m_decoded;
    const QByteArray &m_original;
    const bool m_rewritable;
    bool m_rewroteOriginal = false;
    const ImageHeader &m_header;
    const OutputOptions &m_options;
    const QualityTarget m_target;
    std::optional<bool> m_drawn;
};

LocalResult failed(LocalFailure kind, const QString &detail)
{
    LocalResult result;
    result.outcome = LocalResult::Outcome::Failed;
    result.failure = kind;
    result.detail = detail;
    return result;
}

LocalResult run(const QByteArray &original, const LocalRequest &request)
{
    const OutputOptions &options = request.options;
    const ImageHeader header = ImageHeader::read(original, request.pixelLimit);
    const QString sourceType = QLatin1String(ImageFormat::of(header.format).mediaType);
    LocalResult result;
    result.width = header.width;
    result.height = header.height;
    if (header.animated) {
        result.outcome = LocalResult::Outcome::LeftAsIs;
        result.detail = QCoreApplication::translate("LocalCompressor", "an animation is left as it is");
        result.bytes = original;
        result.mediaType = sourceType;
        return result;
    }
    CancelScope::check();

    QStringList types = options.convertTypes();
    if (types.isEmpty())
        types = {sourceType};
    const bool sameType = types == QStringList{sourceType};

    Decoded decoded = LocalDecoder::decode(original, header);
    CancelScope::check();

    const bool resizing = options.resize != OutputOptions::Resize::Off;
    // A JPEG keeps its orientation tag as long as its pixels are untouched; anything else gets
    // the pixels turned upright, so no output is ever rotated with a stale tag or none at all.
    const bool keepTag = sameType && header.format == ImageHeader::Format::Jpeg && !resizing;
    if (!keepTag && decoded.orientation != 1) {
        decoded.raster = decoded.raster.oriented(decoded.orientation);
        decoded.orientation = 1;
    }
    if (resizing) {
        const Resizer::Plan plan = Resizer::plan(options, decoded.raster.width(), decoded.raster.height());
        if (plan.changes(decoded.raster.width(), decoded.raster.height()))
            decoded.raster = Resizer::resize(decoded.raster, plan);
        CancelScope::check();
    }
    result.width = decoded.raster.width();
    result.height = decoded.raster.height();
    const OutputMetadata metadata = metadataFor(decoded, options, keepTag);

    const QualityTarget target(options.quality);
    const auto fits = [&](const QByteArray &bytes) { return options.maxSize <= 0 || bytes.size() <= options.maxSize; };
    // Under Lossless a JPEG gets only the lossless rewrite of its coefficients.
    if (keepTag && target.lossless()) {
        QByteArray lossless = JpegTranscoder::transcode(original, metadata.exif, metadata.icc);
        if (fits(lossless) || (fits(original) && original.size() <= lossless.size())) {
            result.bytes = std::move(lossless);
            result.mediaType = sourceType;
        }
    }
    if (result.bytes.isEmpty()) {
        Encoding encoding(decoded, original, keepTag, header, options);
        for (qsizetype i = 0; i < types.size(); ++i) {
            std::optional<Made> made = encoding.to(types[i], metadata, i == types.size() - 1);
            CancelScope::check();
            // Each type was searched to the same target: the smaller is the better at equal quality.
            if (made && (result.bytes.isEmpty() || made->bytes.size() < result.bytes.size())) {
                result.bytes = std::move(made->bytes);
                result.mediaType = types[i];
                result.distance = made->distance;
            }
        }
        // The coefficients as they are, rewritten progressive with optimized tables: no loss,
        // and smaller when the original is already coarser than the target. That rewrite saves
        // a tenth of a baseline file or less, so it cannot win once the re-encode is under
        // three quarters.
        if (keepTag && !encoding.rewroteOriginal()
            && (result.bytes.isEmpty() || result.bytes.size() >= original.size() / 4 * 3)) {
            // The pixels are done with: a 50-megapixel photo's coefficients need as much again.
            decoded.raster = Raster();
            QByteArray lossless = JpegTranscoder::transcode(original, metadata.exif, metadata.icc);
            if (fits(lossless) && (result.bytes.isEmpty() || lossless.size() < result.bytes.size())) {
                result.bytes = std::move(lossless);
                result.mediaType = sourceType;
                result.distance = std::nullopt;
            }
        }
    }
    if (result.bytes.isEmpty()) {
        if (!(sameType && !resizing && fits(original)))
            throw LocalError(LocalFailure::SizeUnreachable, QString());
        result.bytes = original;
    }
    result.outcome = LocalResult::Outcome::Compressed;
    if (sameType && !resizing && result.bytes.size() >= original.size()) {
        result.outcome = LocalResult::Outcome::KeptOriginal;
        result.bytes = original;
        result.distance = std::nullopt;
        result.mediaType = sourceType;
    }
    return result;
}

} // namespace

qint64 LocalCompressor::memoryNeed(const ImageHeader &header, qint64 fileBytes, const OutputOptions &options)
{
    const qint64 width = header.width, height = header.height;
    // Held throughout: the file, the output, and the decoded pixels (a JPEG's without alpha).
    const qint64 pixelBytes = width * height * (header.format == ImageHeader::Format::Jpeg ? 3 : 4);
    QStringList types = options.convertTypes();
    if (types.isEmpty())
        types = {QLatin1String(ImageFormat::of(header.format).mediaType)};
    // Beside them one step runs at a time: a copy of the pixels (turned, resized, flattened),
    // the measure, or one encoder. Measured through quillby-cli, each alone: a 12-megapixel
    // JPEG re-encoded peaked at 102 MiB over the program, converted to WebP at 189 MiB, a
    // 4-megapixel PNG at 193 MiB.
    qint64 step = std::max(pixelBytes, Butteraugli::workingBytes(width, height));
    for (const QString &type : types) {
        const ImageFormat *format = ImageFormat::byMediaType(type);
        if (!format)
            continue;
        switch (format->id) {
        case ImageFormat::Id::Png:
            step = std::max(step, PngEncoder::memoryNeed(width, height));
            break;
        case ImageFormat::Id::WebP:
            step = std::max(step, WebpEncoder::memoryNeed(width, height));
            break;
        case ImageFormat::Id::Jpeg:
            step = std::max(step, JpegEncoder::memoryNeed(width, height));
            break;
        case ImageFormat::Id::Avif: // its own process, with full chroma (chosen once the pixels are seen)
            step = std::max(step, AvifEncoder::memoryNeed(width, height, true));
            break;
        }
    }
    return 2 * fileBytes + pixelBytes + step;
}

LocalResult LocalCompressor::compress(const LocalRequest &request, const CancelToken &cancel)
{
    QFile file(request.inputPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(LocalFailure::Unreadable, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(LocalFailure::Unreadable, file.errorString());
    return compressBytes(bytes, request, cancel);
}

LocalResult LocalCompressor::compressBytes(const QByteArray &bytes, const LocalRequest &request,
                                           const CancelToken &cancel)
{
    const CancelScope scope(cancel);
    try {
        return run(bytes, request);
    } catch (const LocalError &error) {
        return failed(error.kind(), error.detail());
    } catch (const std::bad_alloc &) {
        return failed(LocalFailure::TooLarge,
                      QCoreApplication::translate("LocalCompressor", "not enough memory for the picture"));
    }
}
