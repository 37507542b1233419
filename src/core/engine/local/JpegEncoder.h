// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QtGlobal>

#include <QByteArray>

#include <array>
#include <cstdint>

// Pixels to a JPEG written here on libjpeg's coefficient interface: the colour conversion,
// the forward DCT and the quantisation are ours (rate–distortion optimised by JpegTrellis),
// libjpeg writes the entropy-coded scans, progressive in the layout JpegScanSearch finds
// smallest, with optimised Huffman tables.
class JpegEncoder
{
public:
    // What is decided once per picture, before any quality is tried.
    struct Choices
    {
        bool grey = false;
        bool fullChroma = false; // 4:4:4; 4:2:0 otherwise
    };
    // grey: one channel is enough (the picture has no colour). Whether the colour detail
    // would suffer from 4:2:0 is measured on the pixels.
    static Choices choose(const Raster &raster, bool grey);
    // The share of 2×2 cells whose colour 4:2:0 would smear: over FullChromaShare, 4:4:4.
    static double sharpChromaShare(const Raster &raster);
    static constexpr double FullChromaShare = 0.008;

    struct Settings
    {
        int quality = 75; // libjpeg's scale: the standard tables scaled
        Choices choices;
        // Rate–distortion weight of the trellis: 0 is plain rounding to the nearest step.
        float lambda = DefaultLambda;
        // A block whose mean squared AC coefficient is this weighs its bits twice as much.
        float masking = DefaultMasking;
        // Progressive in the smallest of several scan layouts; sequential otherwise (quicker).
        bool searchScans = true;
    };
    // Set on the skimage photographs beside mozjpeg (Butteraugli and SSIMULACRA at equal
    // bytes), confirmed on the GNOME wallpapers.
    static constexpr float DefaultLambda = 0.06f;
    static constexpr float DefaultMasking = 3000.0f;

    // The quantisation table used at a quality (natural order): luma, or chroma at 4:2:0 or 4:4:4.
    static std::array<uint16_t, 64> table(int quality, bool chroma, bool fullChroma);

    // raster: RGB (an alpha channel is ignored: flatten first). exif: TIFF-structured, may be empty.
    static QByteArray encode(const Raster &raster, const Settings &settings, const QByteArray &exif = {},
                             const QByteArray &icc = {});
    // The former interface: 4:2:0 unless grey, at a libjpeg quality.
    static QByteArray encode(const Raster &raster, int quality, bool grey, const QByteArray &exif = {},
                             const QByteArray &icc = {});
    // Sequential: the same pixels as encode() at these settings, made quicker (for trials).
    static QByteArray encodeQuick(const Raster &raster, int quality, bool grey);
    // What encoding a picture of this size takes beside its pixels, at its peak.
    static qint64 memoryNeed(qint64 width, qint64 height);
};
