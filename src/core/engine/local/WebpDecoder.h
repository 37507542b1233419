// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoded.h"
#include "ImageHeader.h"

// A still WebP (lossy or lossless) to 8-bit RGB or RGBA, with its EXIF. Throws LocalError on
// truncated or corrupt data.
class WebpDecoder
{
public:
    static Decoded decode(const QByteArray &bytes, const ImageHeader &header);
};
