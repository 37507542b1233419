// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalCompressor.h"

#include "AvifEncoder.h"
#include "CancelScope.h"
#include "ExifSubset.h"
#include "ImageHeader.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "JpegTranscoder.h"
#include "OutputMetadata.h"
#include "PngDecoder.h"
#include "PngEncoder.h"
#include "QualitySearch.h"
#include "Resizer.h"
#include "WebpDecoder.h"
#include "WebpEncoder.h"

#include <QCoreApplication>
#include <QFile>

#include <new>

namespace {

// Mean luma SSIM (8×8 windows) the lossy re-encodings keep against the original, set on
// bench/local's photos beside jpegoptim --max=80 and cwebp -q 80.
constexpr double JpegTarget = 0.9705;
constexpr double WebpTarget = 0.982;
constexpr QualitySearch::Range JpegRange{50, 85};
constexpr QualitySearch::Range WebpRange{50, 90};
// The search's WebP trials at a quick effort; the output at 2, half the time of libwebp's
// default 4 (no rate-distortion passes) for a few percent more bytes, which the search's
// target leaves room for (bench/local: 0.79 of cwebp -q 80's bytes in 0.49 of its time).
constexpr int WebpTrialEffort = 0;
constexpr int WebpEffort = 2;

const QString Png = QStringLiteral("image/png");
const QString Jpeg = QStringLiteral("image/jpeg");
const QString Webp = QStringLiteral("image/webp");
const QString Avif = QStringLiteral("image/avif");

void checkCancelled(const std::atomic_bool &cancelled)
{
    if (cancelled)
        throw LocalError(LocalFailure::Cancelled, QString());
}

Decoded decode(const QByteArray &bytes, const ImageHeader &header)
{
    switch (header.format) {
    case ImageHeader::Format::Png:
        return PngDecoder::decode(bytes, header);
    case ImageHeader::Format::Jpeg:
        return JpegDecoder::decode(bytes, header);
    case ImageHeader::Format::WebP:
        return WebpDecoder::decode(bytes, header);
    case ImageHeader::Format::Unknown:
        break;
    }
    throw LocalError(LocalFailure::Unsupported,
                     QCoreApplication::translate("LocalCompressor", "not a PNG, JPEG or WebP picture"));
}

Raster roundTrip(const QByteArray &encoded)
{
    const ImageHeader header = ImageHeader::read(encoded, std::numeric_limits<qint64>::max());
    return decode(encoded, header).raster;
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

// Everything one call needs to encode the decoded picture to one type.
class Encoding
{
public:
    Encoding(Decoded &decoded, const ImageHeader &header, const OutputOptions &options, const std::atomic_bool &cancelled)
        : m_decoded(decoded)
        , m_header(header)
        , m_options(options)
        , m_cancelled(cancelled)
    {
    }

    QByteArray to(const QString &type, const OutputMetadata &metadata, bool last)
    {
        const Raster &raster = m_decoded.raster;
        if (type == Png) {
            // The last encoding may take the pixels over and free them early.
            return last ? PngEncoder::encode(std::move(m_decoded.raster), metadata, m_cancelled)
                        : PngEncoder::encode(Raster(raster), metadata, m_cancelled);
        }
        if (type == Jpeg) {
            const bool grey = m_decoded.grey || (m_header.format != ImageHeader::Format::Jpeg && raster.isGrey());
            if (raster.hasAlpha()) {
                const Background back = backgroundOf(m_options.background);
                const Raster flat = raster.flattened(back.r, back.g, back.b);
                return jpeg(flat, grey, metadata);
            }
            return jpeg(raster, grey, metadata);
        }
        if (type == Webp) {
            if (m_header.format == ImageHeader::Format::WebP && m_header.lossless)
                return WebpEncoder::encodeLossless(raster, metadata.exif, metadata.icc);
            const Raster sample = QualitySearch::sample(raster);
            const int quality = QualitySearch::find(
                sample, [&](int q) { return roundTrip(WebpEncoder::encodeLossy(sample, q, {}, WebpTrialEffort)); }, WebpRange, WebpTarget,
                m_cancelled);
            checkCancelled(m_cancelled);
            return WebpEncoder::encodeLossy(raster, quality, metadata.exif, WebpEffort, metadata.icc);
        }
        if (type == Avif)
            return AvifEncoder::encode(raster, metadata.exif, metadata.icc);
        throw LocalError(LocalFailure::Unsupported, QCoreApplication::translate("LocalCompressor", "cannot write %1").arg(type));
    }

private:
    QByteArray jpeg(const Raster &raster, bool grey, const OutputMetadata &metadata)
    {
        // The quality setting scales the luma table alone against the target, so the trials
        // encode and decode the sample's Y plane as a grey picture: the same Y to the bit as
        // the colour encode, at a fraction of the cost.
        const Raster sample = QualitySearch::lumaOf(QualitySearch::sample(raster));
        const int quality = QualitySearch::find(
            sample, [&](int q) { return JpegDecoder::decodeLuma(JpegEncoder::encodeQuick(sample, q, true)); }, JpegRange,
            JpegTarget, m_cancelled);
        checkCancelled(m_cancelled);
        return JpegEncoder::encode(raster, quality, grey, metadata.exif, metadata.icc);
    }

    Decoded &m_decoded;
    const ImageHeader &m_header;
    const OutputOptions &m_options;
    const std::atomic_bool &m_cancelled;
};

LocalResult failed(LocalFailure kind, const QString &detail)
{
    LocalResult result;
    result.outcome = LocalResult::Outcome::Failed;
    result.failure = kind;
    result.detail = detail;
    return result;
}

LocalResult run(const QByteArray &original, const LocalRequest &request, const std::atomic_bool &cancelled)
{
    const OutputOptions &options = request.options;
    const ImageHeader header = ImageHeader::read(original, request.pixelLimit);
    const QString sourceType = ImageHeader::mediaType(header.format);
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
    checkCancelled(cancelled);

    QStringList types = options.convertTypes();
    if (types.isEmpty())
        types = {sourceType};
    const bool sameType = types == QStringList{sourceType};

    Decoded decoded = decode(original, header);
    checkCancelled(cancelled);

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
        checkCancelled(cancelled);
    }
    result.width = decoded.raster.width();
    result.height = decoded.raster.height();
    const OutputMetadata metadata = metadataFor(decoded, options, keepTag);

    Encoding encoding(decoded, header, options, cancelled);
    for (qsizetype i = 0; i < types.size(); ++i) {
        QByteArray bytes = encoding.to(types[i], metadata, i == types.size() - 1);
        checkCancelled(cancelled);
        if (result.bytes.isEmpty() || bytes.size() < result.bytes.size()) {
            result.bytes = std::move(bytes);
            result.mediaType = types[i];
        }
    }
    // The coefficients as they are, rewritten progressive with optimized tables: no loss, and
    // smaller when the original is already coarser than the target. That rewrite saves a tenth
    // of a baseline file or less, so it cannot win once the re-encode is under three quarters.
    if (keepTag && result.bytes.size() >= original.size() / 4 * 3) {
        // The pixels are done with: a 50-megapixel photo's coefficients need as much again.
        decoded.raster = Raster();
        const QByteArray lossless = JpegTranscoder::transcode(original, metadata.exif, metadata.icc);
        if (lossless.size() < result.bytes.size())
            result.bytes = lossless;
    }
    result.outcome = LocalResult::Outcome::Compressed;
    if (sameType && !resizing && result.bytes.size() >= original.size()) {
        result.outcome = LocalResult::Outcome::KeptOriginal;
        result.bytes = original;
        result.mediaType = sourceType;
    }
    return result;
}

} // namespace

LocalResult LocalCompressor::compress(const LocalRequest &request, const std::atomic_bool &cancelled)
{
    QFile file(request.inputPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(LocalFailure::Unreadable, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(LocalFailure::Unreadable, file.errorString());
    return compressBytes(bytes, request, cancelled);
}

LocalResult LocalCompressor::compressBytes(const QByteArray &bytes, const LocalRequest &request,
                                           const std::atomic_bool &cancelled)
{
    const CancelScope scope(cancelled);
    try {
        return run(bytes, request, cancelled);
    } catch (const LocalError &error) {
        return failed(error.kind(), error.detail());
    } catch (const std::bad_alloc &) {
        return failed(LocalFailure::TooLarge,
                      QCoreApplication::translate("LocalCompressor", "not enough memory for the picture"));
    }
}
