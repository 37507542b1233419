// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>

// Pixels to a progressive JPEG with optimized Huffman tables (4:2:0, or one grey channel).
class JpegEncoder
{
public:
    // raster: RGB (an alpha channel is ignored: flatten first). exif: TIFF-structured, may be empty.
    static QByteArray encode(const Raster &raster, int quality, bool grey, const QByteArray &exif = {},
                             const QByteArray &icc = {});
    // Sequential with standard tables: the same pixels back, made quicker (for trials).
    static QByteArray encodeQuick(const Raster &raster, int quality, bool grey);
};
