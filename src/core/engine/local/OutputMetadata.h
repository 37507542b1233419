// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// The metadata an output carries: what the options keep, and nothing else.
struct OutputMetadata
{
    QByteArray exif; // TIFF-structured, empty for none
    // The original's colour profile: without it the same numbers show other colours.
    QByteArray icc;
    // Whether a profile describes pixels of this kind: an RGB profile on grey pixels (or a
    // CMYK one on pixels turned RGB) would be wrong, and is left out.
    static bool iccFits(const QByteArray &icc, bool grey)
    {
        if (icc.size() < 132)
            return false;
        const QByteArray space = icc.mid(16, 4);
        return grey ? space == "GRAY" : space == "RGB ";
    }
    std::vector<std::pair<QByteArray, QByteArray>> texts; // PNG text chunks: keyword, UTF-8 text
};
