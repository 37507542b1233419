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

    // The text chunks an output may keep ("Copyright", "Creation Time"; tEXt, zTXt or iTXt),
    // keyword and UTF-8 text, in file order: at most MaxTexts, each at most MaxTextBytes once
    // inflated. Others, and longer ones, are not inflated or copied.
    static std::vector<std::pair<QByteArray, QByteArray>> textsOf(const QByteArray &bytes);
    static constexpr int MaxTexts = 16;
    // The first eXIf chunk's TIFF structure, empty for none.
    static QByteArray exifOf(const QByteArray &bytes);
    static constexpr qsizetype MaxTextBytes = 64 * 1024;
};
