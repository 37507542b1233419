// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifEncoder.h"

#include "CancelScope.h"
#include "OutputMetadata.h"

#include "LocalFailure.h"

#include <avif/avif.h>

#include <memory>

namespace {

struct AvifFree
{
    void operator()(avifImage *p) const { avifImageDestroy(p); }
    void operator()(avifEncoder *p) const { avifEncoderDestroy(p); }
};

// AV1 quantizers (0 best … 63 worst): about what a photo needs to look unchanged at a glance.
constexpr int ColourQuantizer = 28;
constexpr int AlphaQuantizer = 10;
constexpr int Speed = 8;

} // namespace

QByteArray AvifEncoder::encode(const Raster &raster, const QByteArray &exif, const QByteArray &icc)
{
    std::unique_ptr<avifImage, AvifFree> image(
        avifImageCreate(uint32_t(raster.width()), uint32_t(raster.height()), 8, AVIF_PIXEL_FORMAT_YUV420));
    if (!image)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not start"));
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = raster.hasAlpha() ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = const_cast<uint8_t *>(raster.data());
    rgb.rowBytes = uint32_t(raster.stride());
    if (avifImageRGBToYUV(image.get(), &rgb) != AVIF_RESULT_OK)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif could not convert the pixels"));
    if (!exif.isEmpty())
        avifImageSetMetadataExif(image.get(), reinterpret_cast<const uint8_t *>(exif.constData()), size_t(exif.size()));
    if (OutputMetadata::iccFits(icc, false))
        avifImageSetProfileICC(image.get(), reinterpret_cast<const uint8_t *>(icc.constData()), size_t(icc.size()));

    std::unique_ptr<avifEncoder, AvifFree> encoder(avifEncoderCreate());
    if (!encoder)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif has no encoder"));
    encoder->maxThreads = 1; // the pipeline runs one picture per core
    encoder->speed = Speed;
    encoder->minQuantizer = encoder->maxQuantizer = ColourQuantizer;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AlphaQuantizer;
    // libavif's encoder has no progress report and no way to stop: one call for the whole
    // picture (a 16-megapixel one: five to six seconds here). Stop is seen just before it.
    CancelScope::check();
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(encoder.get(), image.get(), &output);
    if (result != AVIF_RESULT_OK) {
        avifRWDataFree(&output);
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif: %1").arg(QString::fromLatin1(avifResultToString(result))));
    }
    QByteArray out(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    return out;
}
