// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageFormat.h"

#include <QByteArray>

// What the first bytes of a file say: its type, its size in pixels, whether it moves. Read
// before anything is decoded, so a picture above the pixel limit is refused before any large
// allocation.
struct ImageHeader
{
    using Format = ImageFormat::Id;

    Format format = Format::Png; // as read(): only a format this computer reads has a header
    int width = 0;
    int height = 0;
    bool animated = false;
    bool lossless = false; // WebP: VP8L; PNG: always

    // Throws LocalError (Unsupported, Truncated, Corrupt, TooLarge) when the header cannot be
    // read or announces more than pixelLimit pixels.
    static ImageHeader read(const QByteArray &bytes, qint64 pixelLimit);
};
