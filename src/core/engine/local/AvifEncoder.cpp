// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifEncoder.h"

#include "AvifLibrary.h"
#include "CodecLibrary.h"
#include "ForkedWork.h"
#include "OutputMetadata.h"

#include "LocalFailure.h"

#include <algorithm>
#include <memory>

namespace {

// AV1's alpha quantizer (0 best … 63 worst): edges of translucency show every step.
constexpr int AlphaQuantizer = 10;
// libaom's speed: 6 of 0 (slowest) … 10, where its rate-distortion search pays for itself.
constexpr int Speed = 6;

QByteArray encodeHere(const AvifLibrary &avif, const Raster &raster, const AvifEncoder::Settings &settings,
                      const QByteArray &exif, const QByteArray &icc)
{
    const auto destroyImage = [&avif](avifImage *p) { avif.imageDestroy(p); };
    const bool full = settings.fullChroma || settings.lossless;
    std::unique_ptr<avifImage, decltype(destroyImage)> image(
        avif.imageCreate(uint32_t(raster.width()), uint32_t(raster.height()), 8,
                         full ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420),
        destroyImage);
    if (!image)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not start"));
    if (settings.lossless) {
        // The RGB samples themselves, at full range: no conversion to round.
        image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
        image->yuvRange = AVIF_RANGE_FULL;
    }
    avifRGBImage rgb;
    avif.rgbImageSetDefaults(&rgb, image.get());
    rgb.format = raster.hasAlpha() ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = const_cast<uint8_t *>(raster.data());
    rgb.rowBytes = uint32_t(raster.stride());
    if (avif.imageRGBToYUV(image.get(), &rgb) != AVIF_RESULT_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not convert the pixels"));
    if (!exif.isEmpty())
        avif.imageSetMetadataExif(image.get(), reinterpret_cast<const uint8_t *>(exif.constData()), size_t(exif.size()));
    if (OutputMetadata::iccFits(icc, false))
        avif.imageSetProfileICC(image.get(), reinterpret_cast<const uint8_t *>(icc.constData()), size_t(icc.size()));

    const auto destroyEncoder = [&avif](avifEncoder *p) { avif.encoderDestroy(p); };
    std::unique_ptr<avifEncoder, decltype(destroyEncoder)> encoder(avif.encoderCreate(), destroyEncoder);
    if (!encoder)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif has no encoder"));
    encoder->maxThreads = 1; // the pipeline runs one picture per core
    encoder->speed = Speed;
    encoder->minQuantizer = encoder->maxQuantizer = settings.lossless ? 0 : settings.quantizer;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = settings.lossless ? 0 : AlphaQuantizer;
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avif.encoderWrite(encoder.get(), image.get(), &output);
    if (result != AVIF_RESULT_OK) {
        avif.rwDataFree(&output);
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif: %1").arg(QString::fromLatin1(avif.resultToString(result))));
    }
    QByteArray out(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    avif.rwDataFree(&output);
    return out;
}

} // namespace

QByteArray AvifEncoder::encode(const Raster &raster, const Settings &settings, const QByteArray &exif,
                               const QByteArray &icc)
{
    // Loaded here, before the child starts: the child must not load libraries.
    const AvifLibrary &avif = codecLibrary<AvifLibrary>();
    // libavif's encoder has no progress report and no way to stop: one call for the whole
    // picture (a 16-megapixel one: five to six seconds here). It runs in a child process,
    // which Stop can end.
    ForkedWork::Limits limits;
    limits.memoryBytes = 2 * memoryNeed(raster.width(), raster.height(), settings.fullChroma || settings.lossless);
    limits.deadlineMs = deadlineMs(raster.width(), raster.height());
    return ForkedWork::run([&] { return encodeHere(avif, raster, settings, exif, icc); }, limits);
}

Raster AvifEncoder::decode(const QByteArray &bytes, int channels)
{
    const AvifLibrary &avif = codecLibrary<AvifLibrary>();
    const auto destroyDecoder = [&avif](avifDecoder *p) { avif.decoderDestroy(p); };
    std::unique_ptr<avifDecoder, decltype(destroyDecoder)> decoder(avif.decoderCreate(), destroyDecoder);
    if (!decoder)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not start"));
    decoder->maxThreads = 1;
    if (avif.decoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()))
            != AVIF_RESULT_OK
        || avif.decoderParse(decoder.get()) != AVIF_RESULT_OK || avif.decoderNextImage(decoder.get()) != AVIF_RESULT_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not read our own output"));
    Raster out(int(decoder->image->width), int(decoder->image->height), channels == 4 ? 4 : 3);
    avifRGBImage rgb;
    avif.rgbImageSetDefaults(&rgb, decoder->image);
    rgb.format = out.hasAlpha() ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = out.data();
    rgb.rowBytes = uint32_t(out.stride());
    if (avif.imageYUVToRGB(decoder->image, &rgb) != AVIF_RESULT_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not convert our own output"));
    return out;
}

qint64 AvifEncoder::memoryNeed(qint64 width, qint64 height, bool fullChroma)
{
    // Measured at speed 6 on one thread, the child's peak address space and resident memory
    // less what it had at the fork: a 3488×4000 photo in 4:2:0 took 241 MiB (17 bytes a pixel),
    // a 4096×4096 drawing in 4:4:4 1.7 GiB (103 bytes a pixel: aom's tools for drawn pictures),
    // a trial on a quarter-megapixel sample up to 137 MiB.
    if (fullChroma)
        return (qint64(96) << 20) + width * height * 110;
    return (qint64(32) << 20) + width * height * 20;
}

int AvifEncoder::deadlineMs(qint64 width, qint64 height)
{
    // A 16-megapixel drawing takes 17 s here, a photo less; a stuck or runaway encoder is ended
    // at several times that, never sooner than a minute.
    return int(std::min<qint64>(60'000 + width * height / 1'000'000 * 6'000, 3'600'000));
}
