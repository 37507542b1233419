// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Reads the few EXIF fields a compressed picture may keep and writes a new, minimal EXIF
// block with only those: the orientation always (a rotated picture must not lose it), the
// copyright, the creation time and the GPS location when asked. Everything else (camera,
// thumbnails, maker notes, serial numbers) is dropped. Input and output are TIFF-structured
// ("II*\0…" or "MM\0*…"), without the "Exif\0\0" prefix.
class ExifSubset
{
public:
    struct Keep
    {
        bool orientation = true;
        bool copyright = false;
        bool creation = false;
        bool location = false;
    };

    // 1..8; 1 when absent or unreadable.
    static int orientation(const QByteArray &tiff);
    // Empty when nothing asked for is there (or the input cannot be read).
    static QByteArray subset(const QByteArray &tiff, Keep keep);
};
