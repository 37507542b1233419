// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CancelToken.h"
#include "PngWriter.h"
#include "QualitySearch.h"
#include "Raster.h"

#include <memory>
#include <optional>

struct liq_image;
struct liq_result;

// Palettes of up to 256 colours chosen by libimagequant for one picture, with dithering guided
// by the picture's edge map (at every size) and transparency. The quality search tries each
// setting on a sample (its own palette, quick to make), then the whole picture is quantized at
// the setting it found.
class PaletteQuantizer
{
public:
    // libimagequant's own scale: at a setting, the fewest colours whose error stays under it.
    // Higher is closer to the original.
    static constexpr QualitySearch::Range Settings{0, 100};

    // Counts the picture's colours; the raster must outlive the quantizer. Throws LocalError
    // (EncodeFailed, Cancelled: this thread's CancelScope).
    explicit PaletteQuantizer(const Raster &raster);
    ~PaletteQuantizer();
    PaletteQuantizer(const PaletteQuantizer &) = delete;
    PaletteQuantizer &operator=(const PaletteQuantizer &) = delete;

    // A sample of the picture at the setting, with a palette of its own, as pixels again: what
    // the quality search measures. The sample must outlive the quantizer.
    Raster remapped(const Raster &sample, int setting);
    // The whole picture at the setting, as a palette image; and, when asked, the sample
    // remapped to the same palette, to measure what the whole picture's palette does.
    PngWriter::Image image(int setting, const Raster *sample = nullptr, Raster *sampleRemapped = nullptr);

    // A palette image as pixels again, with this many channels (3 or 4).
    static Raster pixelsOf(const PngWriter::Image &image, int channels);

    // libimagequant's own floor (its quality from minimum to maximum): the palette at the
    // maximum, none when it cannot reach the minimum.
    struct Quality
    {
        int minimum = 65;
        int maximum = 80;
    };
    static std::optional<PngWriter::Image> quantize(const Raster &raster, Quality quality);

private:
    struct Parts;
    Raster pixelsOf(liq_result *result, const Raster &sample);
    std::vector<uint8_t> remap(liq_result *result, liq_image *image, int width, int height);
    PngWriter::Image imageOf(liq_result *result);

    const Raster &m_raster;
    // This thread's, for libimagequant's callbacks.
    const CancelToken &m_cancel;
    std::unique_ptr<Parts> m_parts;
};
