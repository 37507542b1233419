// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// What a JPEG's quantisation tables say of the quality it was saved at, on libjpeg's 1–100
// scale. Tables from any encoder are matched against the standard tables scaled to each
// quality: the quality whose steps are, on a log scale and weighted toward the low
// frequencies that show most, the same size as the file's own. libjpeg's own tables come out
// exact; a camera's or an editor's come out as the libjpeg quality of the same coarseness.
class JpegQualityEstimate
{
public:
    using Table = std::array<uint16_t, 64>; // natural (row-major) order

    struct Estimate
    {
        int quality = 0; // both tables together, the luma weighing most
        int luma = 0;
        std::optional<int> chroma; // none for a grey picture
    };

    // From the file's header alone (nothing is decoded). None for a file that is not a
    // JPEG libjpeg can read the header of, or that has no tables (lossless, arithmetic...).
    static std::optional<Estimate> of(const QByteArray &jpeg);
    // From tables already read. chroma may be null.
    static Estimate of(const Table &luma, const Table *chroma);
    // One table against the standard luma (chroma == false) or chroma table.
    static double qualityOf(const Table &table, bool chroma);
    // The standard table scaled to a quality, as libjpeg's jpeg_set_quality makes it (baseline).
    static Table standard(int quality, bool chroma);
};
