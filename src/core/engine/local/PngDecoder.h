// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoded.h"
#include "ImageHeader.h"
#include "PngWriter.h"

#include <optional>

// PNG of any colour type, depth or interlace to 8-bit RGB or RGBA (RGBA only when the picture
// has transparency). Throws LocalError on truncated or corrupt data; never aborts.
class PngDecoder
{
public:
    // A PNG of 16-bit samples also keeps its bytes in the result (sixteenBitPng), for the
    // outputs that keep every bit.
    static Decoded decode(const QByteArray &bytes, const ImageHeader &header);

    // The text chunks an output may keep ("Copyright", "Creation Time"; tEXt, zTXt or iTXt),
    // keyword and UTF-8 text, in file order: at most MaxTexts, each at most MaxTextBytes once
    // inflated. Others, and longer ones, are not inflated or copied.
    static std::vector<std::pair<QByteArray, QByteArray>> textsOf(const QByteArray &bytes);
    static constexpr int MaxTexts = 16;
    // The first eXIf chunk's TIFF structure, empty for none.
    static QByteArray exifOf(const QByteArray &bytes);
    static constexpr qsizetype MaxTextBytes = 64 * 1024;
    // A PNG of 16-bit samples as they are (grey, grey+alpha, RGB or RGBA at 16 bits, big-endian
    // rows, one transparent colour expanded to alpha); none for one of 8 bits or fewer.
    static std::optional<PngWriter::Image> decodeSixteen(const QByteArray &bytes, const ImageHeader &header);
};
