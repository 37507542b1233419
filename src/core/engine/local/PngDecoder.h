// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoded.h"
#include "ImageHeader.h"

// PNG of any colour type, depth or interlace to 8-bit RGB or RGBA (RGBA only when the picture
// has transparency). Throws LocalError on truncated or corrupt data; never aborts.
class PngDecoder
{
public:
    static Decoded decode(const QByteArray &bytes, const ImageHeader &header);
};
