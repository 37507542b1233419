// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Rewrites a JPEG's coefficients as they are (no quality lost): progressive, optimized
// Huffman tables, and only the EXIF given.
class JpegTranscoder
{
public:
    static QByteArray transcode(const QByteArray &original, const QByteArray &exif, const QByteArray &icc = {});
};
