// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputMetadata.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes PNGs as small as it can without changing a pixel: for each form of the picture it is
// given (a palette, grey at a low depth, truecolour …) the palette orders and the row filter
// strategies are tried on a sample, the smallest plan is deflated whole, and the smallest
// form wins.
class PngWriter
{
public:
    struct Image
    {
        int width = 0;
        int height = 0;
        int colorType = 6;    // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
        int bitDepth = 8;     // 1, 2, 4 or 8 for palette and grey; 8 or 16 for the rest, 16 for grey too
        std::vector<uint8_t> rows; // packed at bitDepth (16-bit samples big-endian), no filter bytes
        std::vector<uint8_t> palette; // RGB triples
        // tRNS: a palette's alphas, or the one transparent colour of grey (2 bytes) or RGB (6)
        std::vector<uint8_t> alpha;
    };

    // The ways of filtering rows: one filter for all (0 to 4), or each row's own by the
    // smallest sum of absolute differences, the lowest entropy, or by trial deflating.
    enum class Strategy { None, Sub, Up, Average, Paeth, MinimumSum, Entropy, Brute };

    // How one form would be written: its palette order (new index → old; empty as it is),
    // its strategy, and the bytes that came of it on the sample.
    struct Plan
    {
        std::vector<uint8_t> order;
        Strategy strategy = Strategy::None;
        qint64 estimate = -1; // the whole file's bytes, scaled up from the sample's
        QByteArray idat;      // the deflated rows, when the sample was the whole image
    };

    // The smallest of these forms of one picture (at least one). Throws LocalError
    // (EncodeFailed, Cancelled).
    static QByteArray writeSmallest(std::vector<Image> &&forms, const OutputMetadata &metadata);
    static QByteArray write(Image &&image, const OutputMetadata &metadata);

    // The best palette order and strategy found on a sample of the image.
    static Plan plan(const Image &image);

    // Inline: the decoder, which is built without the writer for fuzzing, sizes its rows so.
    static constexpr int samplesPerPixel(int colorType)
    {
        return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    }
    static constexpr std::size_t rowBytes(int width, int colorType, int bitDepth)
    {
        return (std::size_t(width) * samplesPerPixel(colorType) * bitDepth + 7) / 8;
    }
};
