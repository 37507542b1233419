// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// What a decoder hands on: the pixels and the metadata the options may keep.
struct Decoded
{
    Raster raster;
    bool grey = false;       // the source had no colour
    QByteArray exif;         // TIFF-structured EXIF ("II*\0"/"MM\0*" …), empty for none
    QByteArray icc;          // the colour profile, empty for none
    int orientation = 1;     // EXIF orientation, 1 when upright or unknown
    // A PNG of 16-bit samples (the raster has 8): its bytes, for the outputs that keep every bit.
    QByteArray sixteenBitPng;
    // PNG text chunks: keyword, text (UTF-8).
    std::vector<std::pair<QByteArray, QByteArray>> texts;
};
