// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoded.h"
#include "ImageHeader.h"

// JPEG (greyscale, YCbCr, CMYK) to 8-bit RGB, with its EXIF and orientation. Throws
// LocalError on truncated or corrupt data; never exits.
class JpegDecoder
{
public:
    static Decoded decode(const QByteArray &bytes, const ImageHeader &header);
    // The Y plane alone (greyscale or YCbCr), one channel: what a quality search compares.
    static Raster decodeLuma(const QByteArray &bytes);
    // The EXIF block of a JPEG (TIFF structure) without decoding it; empty for none.
    static QByteArray exifOf(const QByteArray &bytes);
};
