// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Reads the few EXIF fields a compressed picture may keep and writes a new, minimal EXIF
// block with only those: the orientation always (a rotated picture must not lose it), the
// copyright, the creation time and the GPS location when asked. Everything else (camera,
// thumbnails, maker notes, serial numbers) is dropped. Input and output are TIFF-structured
// ("II*\0…" or "MM\0*…"), without the "Exif\0\0" prefix.
//
// Any bytes are safe: the walker only looks at the three directories it needs (IFD0, its Exif
// and GPS directories, each once), copies nothing it does not keep, and keeps at most
// MaxEntries entries and MaxBytes bytes of their values. Entries that name the same bytes share
// one copy, counted once and written once; what is beyond the budget is left out.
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

    // The GPS directory's 32 tags and the few others, with room to spare.
    static constexpr int MaxEntries = 64;
    // A copyright line and a GPS position take a few hundred bytes.
    static constexpr qsizetype MaxBytes = 64 * 1024;

    // 1..8; 1 when absent or unreadable.
    static int orientation(const QByteArray &tiff);
    // Empty when nothing asked for is there (or the input cannot be read). Never larger than
    // the budget's entries and bytes need.
    static QByteArray subset(const QByteArray &tiff, Keep keep);
    // The TIFF structure itself, with a JPEG-style "Exif\0\0" prefix that some PNG and WebP
    // writers put before it taken off.
    static QByteArray withoutPrefix(const QByteArray &exif);
};
