// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>

// Pixels to AVIF (8 bits) through libavif's encoder, in a child process that Stop can end.
// Alpha is kept.
class AvifEncoder
{
public:
    struct Settings
    {
        int quantizer = 28;      // AV1's, 0 (closest) … 63 (smallest)
        bool fullChroma = false; // 4:4:4 rather than 4:2:0: for artwork's colour edges
        bool lossless = false;   // every pixel kept (4:4:4, RGB as it is, quantizer 0)
    };
    static QByteArray encode(const Raster &raster, const Settings &settings, const QByteArray &exif = {},
                             const QByteArray &icc = {});
    // An AVIF made here, back to 8-bit pixels with as many channels as it was made from (the
    // quality search's trials).
    static Raster decode(const QByteArray &bytes, int channels);

    // What the encoder's process takes beyond the pixels it shares with this one, in 4:2:0 or
    // with full chroma (lossless too): the budget counts it, and the process may take no more
    // than twice that.
    static qint64 memoryNeed(qint64 width, qint64 height, bool fullChroma);
    // How long a picture of this size may take before its process is ended.
    static int deadlineMs(qint64 width, qint64 height);
};
