// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifReader.h"

#include "AvifLibrary.h"
#include "Console.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <memory>
#include <mutex>

namespace {

struct DecoderDeleter
{
    void operator()(avifDecoder *decoder) const { AvifLibrary::get()->decoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// A decoder past avifDecoderParse(): the container is read, no pixel is decoded yet.
Decoder parse(const QString &path)
{
    // A FIFO or device named like an image would block or never end: not opened.
    const AvifLibrary *avif = AvifLibrary::get();
    if (!avif) {
        static std::once_flag said;
        std::call_once(said, [] { Console::line(QStringLiteral("AVIF pictures cannot be shown: ") + AvifLibrary::loadError()); });
        return {};
    }
    if (!QFileInfo(path).isFile())
        return {};
    Decoder decoder(avif->decoderCreate());
    if (!decoder)
        return {};
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    // Show what other viewers show: files that bend the rules a little still decode.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    if (avif->decoderSetIOFile(decoder.get(), QFile::encodeName(path).constData()) != AVIF_RESULT_OK)
        return {};
    if (avif->decoderParse(decoder.get()) != AVIF_RESULT_OK)
        return {};
    return decoder;
}

// The clean aperture, when the file asks for one and it makes sense.
QRect cropOf(const avifImage *image)
{
    const QRect whole(0, 0, int(image->width), int(image->height));
    if (!(image->transformFlags & AVIF_TRANSFORM_CLAP))
        return whole;
    avifCropRect rect{};
    avifDiagnostics diag{};
    if (!AvifLibrary::get()->cropRectConvertCleanApertureBox(&rect, &image->clap, image->width, image->height,
                                                             image->yuvFormat, &diag))
        return whole;
    return QRect(int(rect.x), int(rect.y), int(rect.width), int(rect.height)).intersected(whole);
}

int quarterTurnsOf(const avifImage *image)
{
    return (image->transformFlags & AVIF_TRANSFORM_IROT) ? image->irot.angle % 4 : 0;
}

} // namespace

QSize AvifReader::size(const QString &path)
{
    const Decoder decoder = parse(path);
    if (!decoder || decoder->image->width == 0 || decoder->image->height == 0)
        return {};
    const QSize cropped = cropOf(decoder->image).size();
    return quarterTurnsOf(decoder->image) % 2 ? cropped.transposed() : cropped;
}

QImage AvifReader::read(const QString &path, qint64 maxPixels)
{
    const Decoder decoder = parse(path);
    if (!decoder)
        return {};
    // Checked before and after decoding: the AV1 stream may disagree with its container.
    const auto tooLarge = [maxPixels](const avifImage *image) {
        return image->width == 0 || image->height == 0 || qint64(image->width) * image->height > maxPixels;
    };
    if (tooLarge(decoder->image) || AvifLibrary::get()->decoderNextImage(decoder.get()) != AVIF_RESULT_OK || tooLarge(decoder->image))
        return {};
    const avifImage *image = decoder->image;

    avifRGBImage rgb;
    const AvifLibrary *avif = AvifLibrary::get();
    avif->rgbImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8; // 10- and 12-bit pictures are scaled down to 8 bits by libavif
    QImage decoded(int(image->width), int(image->height), QImage::Format_RGBA8888);
    if (decoded.isNull())
        return {};
    rgb.pixels = decoded.bits();
    rgb.rowBytes = uint32_t(decoded.bytesPerLine());
    if (avif->imageYUVToRGB(image, &rgb) != AVIF_RESULT_OK)
        return {};
    if (!decoder->alphaPresent)
        decoded = std::move(decoded).convertToFormat(QImage::Format_RGB32);

    // The container's crop, then its rotation (counter-clockwise), then its mirror.
    const QRect crop = cropOf(image);
    if (crop != decoded.rect())
        decoded = decoded.copy(crop);
    if (const int turns = quarterTurnsOf(image))
        decoded = decoded.transformed(QTransform().rotate(-90.0 * turns));
    if (image->transformFlags & AVIF_TRANSFORM_IMIR)
        decoded = decoded.mirrored(image->imir.mode == 1, image->imir.mode == 0);
    return decoded;
}
