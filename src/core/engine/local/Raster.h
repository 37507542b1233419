// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Decoded 8-bit pixels, RGB or RGBA, rows packed. The one full-size copy of a picture.
class Raster
{
public:
    Raster() = default;
    // Throws LocalError (TooLarge) when the buffer cannot be had.
    Raster(int width, int height, int channels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int channels() const { return m_channels; }
    bool hasAlpha() const { return m_channels == 4; }
    bool isEmpty() const { return m_pixels.empty(); }
    std::size_t stride() const { return std::size_t(m_width) * m_channels; }
    uint8_t *row(int y) { return m_pixels.data() + y * stride(); }
    const uint8_t *row(int y) const { return m_pixels.data() + y * stride(); }
    uint8_t *data() { return m_pixels.data(); }
    const uint8_t *data() const { return m_pixels.data(); }

    // Hands the pixels over and leaves the raster empty (frees a full-size copy early).
    std::vector<uint8_t> release();

    // True when every pixel is fully opaque (an alpha channel that carries nothing).
    bool alphaIsOpaque() const;
    // RGB copy with the alpha composited onto the background colour (JPEG has no alpha).
    Raster flattened(uint8_t r, uint8_t g, uint8_t b) const;
    // RGBA copy; this one when it already has alpha.
    Raster withAlpha() const;
    // True when every pixel has R == G == B.
    bool isGrey() const;
    // Applies an EXIF orientation (2..8) to the pixels, so the picture shows upright without it.
    Raster oriented(int orientation) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    std::vector<uint8_t> m_pixels;
};
