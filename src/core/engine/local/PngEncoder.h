// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Butteraugli.h"
#include "ImageHeader.h"
#include "OutputMetadata.h"
#include "Raster.h"

#include <QByteArray>

#include <optional>

// A picture to the smallest PNG that looks close enough: a palette when one reaches the
// distance asked for, else (or when smaller) the smallest exact form (PngReduction).
class PngEncoder
{
public:
    struct Made
    {
        QByteArray bytes;
        std::optional<PerceptualDistance> distance; // none when every pixel is kept
    };

    // The palette of the lowest libimagequant setting whose look on a sample stays within
    // `distance` (Butteraugli's 3-norm), found by QualitySearch; the exact forms when no
    // palette reaches it, or when the picture has 256 colours or fewer and they are smaller.
    // Throws LocalError (EncodeFailed, Cancelled).
    static Made encode(const Raster &raster, const OutputMetadata &metadata, double distance);
    // Every visible pixel kept; the smallest of the exact forms. Takes the raster over.
    static QByteArray encodeLossless(Raster &&raster, const OutputMetadata &metadata);
    // A PNG of 16-bit samples with every bit kept; none when its samples all fit in 8 bits
    // (encodeLossless loses nothing then).
    static std::optional<QByteArray> encodeSixteen(const QByteArray &png, const ImageHeader &header,
                                                   const OutputMetadata &metadata);
    // What encoding a picture of this size takes beside its pixels, at its peak.
    static qint64 memoryNeed(qint64 width, qint64 height);
};
