// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalDecoder.h"

#include "JpegDecoder.h"
#include "LocalFailure.h"
#include "PngDecoder.h"
#include "WebpDecoder.h"

#include <QCoreApplication>

namespace LocalDecoder {

// Picks the decoder from the format the header already names, without looking at the bytes itself;
// the pixels, or the LocalError a decoder throws, go straight to the caller, and a format with no
// decoder here ends in Unsupported.
Decoded decode(const QByteArray &bytes, const ImageHeader &header)
{
    switch (header.format) {
    case ImageHeader::Format::Png:
        return PngDecoder::decode(bytes, header);
    case ImageHeader::Format::Jpeg:
        return JpegDecoder::decode(bytes, header);
    case ImageHeader::Format::WebP:
        return WebpDecoder::decode(bytes, header);
    case ImageHeader::Format::Avif: // ImageHeader::read gives no header for it
        break;
    }
    throw LocalError(LocalFailure::Unsupported,
                     QCoreApplication::translate("LocalCompressor", "not a PNG, JPEG or WebP picture"));
}

} // namespace LocalDecoder
