// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include "PaletteQuantizer.h"
#include "PngDecoder.h"
#include "PngReduction.h"
#include "QualitySearch.h"

namespace {

// Up to this many pixels the palette found is measured on the whole picture.
constexpr qint64 WholeCheck = 4'200'000;

} // namespace

PngEncoder::Made PngEncoder::encode(const Raster &raster, const OutputMetadata &metadata, double distance)
{
    std::optional<Made> palette;
    {
        const Raster sample = QualitySearch::sample(raster);
        PaletteQuantizer palettes(raster);
        // The most colours first: a photograph that even 256 cannot show closely enough needs
        // no search (above where the palette is full, every setting gives the same one).
        const auto remapped = [&](int setting) { return palettes.remapped(sample, setting); };
        const double onSample = QualitySearch::sampleTarget(raster, distance);
        const PerceptualDistance most = Butteraugli::compare(sample, remapped(PaletteQuantizer::Settings.highest));
        QualitySearch::Trial found{PaletteQuantizer::Settings.highest, most, false};
        if (most.norm <= onSample)
            found = QualitySearch::find(sample, remapped, PaletteQuantizer::Settings, onSample);
        // The sample's own palette fits it better than the whole picture's, and dither shows
        // most on the smooth parts (a button's shading) that tiles may miss: the whole
        // picture's palette is measured again, on the whole picture up to a few megapixels,
        // and a setting that falls short is raised.
        const bool sampled = sample.width() != raster.width() || sample.height() != raster.height();
        const bool whole = qint64(raster.width()) * raster.height() <= WholeCheck;
        std::optional<PngWriter::Image> image;
        for (int tries = 0; found.reached && tries < 3; ++tries) {
            Raster seen;
            image = palettes.image(found.setting, sampled && !whole ? &sample : nullptr, &seen);
            if (!sampled)
                break;
            found.distance = whole ? Butteraugli::compare(raster, PaletteQuantizer::pixelsOf(*image, raster.channels()))
                                   : Butteraugli::compare(sample, seen);
            found.reached = found.distance.norm <= (whole ? distance : onSample);
            if (found.reached || found.setting >= PaletteQuantizer::Settings.highest)
                break;
            image.reset();
            found.setting = (found.setting + PaletteQuantizer::Settings.highest + 1) / 2;
            found.reached = true;
        }
        if (image && found.reached)
            palette = Made{PngWriter::write(std::move(*image), metadata), found.distance};
    }
    if (palette && !PngReduction::fewColours(raster))
        return *palette;
    // A drawing's own colours, exactly, unless fewer save a fifth of the bytes: a few flat
    // colours turned into fewer dithered ones show their pattern where the measure's 3-norm,
    // in dark and small areas, hardly counts it.
    Made exact{encodeLossless(Raster(raster), metadata), std::nullopt};
    if (palette && palette->bytes.size() * 5 < exact.bytes.size() * 4)
        return *palette;
    return exact;
}

QByteArray PngEncoder::encodeLossless(Raster &&raster, const OutputMetadata &metadata)
{
    return PngWriter::writeSmallest(PngReduction::forms(std::move(raster)), metadata);
}

std::optional<QByteArray> PngEncoder::encodeSixteen(const QByteArray &png, const ImageHeader &header,
                                                    const OutputMetadata &metadata)
{
    std::optional<PngWriter::Image> image = PngDecoder::decodeSixteen(png, header);
    if (!image)
        return std::nullopt;
    std::vector<PngWriter::Image> forms = PngReduction::sixteenBitForms(std::move(*image));
    if (forms.empty())
        return std::nullopt;
    return PngWriter::writeSmallest(std::move(forms), metadata);
}

qint64 PngEncoder::memoryNeed(qint64 width, qint64 height)
{
    // libimagequant's float copy of the picture (16 bytes a pixel, kept up to its 4-megapixel
    // cache), its maps and the indices, while the palette found is measured on the whole
    // picture; the exact forms and their filtered rows after that.
    const qint64 pixels = width * height;
    return Butteraugli::workingBytes(width, height) + pixels * (pixels <= 4'200'000 ? 20 : 8);
}
