// SPDX-License-Identifier: GPL-3.0-or-later
#include "Raster.h"

#include "LocalFailure.h"

#include <QCoreApplication>

#include <cstring>
#include <new>

// Holds decoded pixels in one packed buffer and derives changed copies of them: composited, given
// alpha, or turned. The two predicates stop at the first pixel that decides the answer. The
// copying methods allocate their result through this constructor, so running out of memory
// surfaces here as a TooLarge LocalError and the source stays untouched. Only release() gives up
// its own pixels.
Raster::Raster(int width, int height, int channels)
    : m_width(width)
    , m_height(height)
    , m_channels(channels)
{
    try {
        m_pixels.resize(std::size_t(width) * std::size_t(height) * std::size_t(channels));
    } catch (const std::bad_alloc &) {
        throw LocalError(LocalFailure::TooLarge, QCoreApplication::translate("LocalCompressor", "not enough memory for %1×%2 pixels").arg(width).arg(height));
    }
}

bool Raster::alphaIsOpaque() const
{
    if (m_channels != 4)
        return true;
    const std::size_t count = std::size_t(m_width) * m_height;
    for (std::size_t i = 0; i < count; ++i) {
        if (m_pixels[i * 4 + 3] != 255)
            return false;
    }
    return true;
}

Raster Raster::flattened(uint8_t r, uint8_t g, uint8_t b) const
{
    Raster out(m_width, m_height, 3);
    const std::size_t count = std::size_t(m_width) * m_height;
    if (m_channels == 3) {
        std::memcpy(out.data(), data(), count * 3);
        return out;
    }
    const uint8_t back[3] = {r, g, b};
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t *s = &m_pixels[i * 4];
        uint8_t *d = out.data() + i * 3;
        const unsigned a = s[3];
        // Adding 127 before dividing by 255 rounds to the nearest value. A sample of 200 at alpha
        // 128 over a background of 255 gives (25600 + 32385 + 127) / 255 = 227.
        for (int c = 0; c < 3; ++c)
            d[c] = uint8_t((s[c] * a + back[c] * (255 - a) + 127) / 255);
    }
    return out;
}

Raster Raster::withAlpha() const
{
    Raster out(m_width, m_height, 4);
    const std::size_t count = std::size_t(m_width) * m_height;
    if (m_channels == 4) {
        std::memcpy(out.data(), data(), count * 4);
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out.data() + i * 4, &m_pixels[i * 3], 3);
        out.data()[i * 4 + 3] = 255;
    }
    return out;
}

// Compares three bytes per pixel whatever the channel count, so the raster must be RGB or RGBA;
// alpha plays no part.
bool Raster::isGrey() const
{
    const std::size_t count = std::size_t(m_width) * m_height;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t *p = &m_pixels[i * m_channels];
        if (p[0] != p[1] || p[1] != p[2])
            return false;
    }
    return true;
}

Raster Raster::oriented(int orientation) const
{
    // 5..8 swap the sides.
    const bool transpose = orientation >= 5 && orientation <= 8;
    Raster out(transpose ? m_height : m_width, transpose ? m_width : m_height, m_channels);
    const int w = m_width, h = m_height;
    for (int y = 0; y < h; ++y) {
        const uint8_t *src = row(y);
        for (int x = 0; x < w; ++x) {
            // Each source pixel is sent to its place in the output. For orientation 6 a 4×3
            // picture becomes 3×4, and source (0, 0) lands at (2, 0), the top right: a quarter
            // turn clockwise.
            int dx = x, dy = y;
            switch (orientation) {
            case 2: dx = w - 1 - x; break;
            case 3: dx = w - 1 - x; dy = h - 1 - y; break;
            case 4: dy = h - 1 - y; break;
            case 5: dx = y; dy = x; break;
            case 6: dx = h - 1 - y; dy = x; break;
            case 7: dx = h - 1 - y; dy = w - 1 - x; break;
            case 8: dx = y; dy = w - 1 - x; break;
            default: break;
            }
            std::memcpy(out.row(dy) + std::size_t(dx) * m_channels, src + std::size_t(x) * m_channels, m_channels);
        }
    }
    return out;
}

std::vector<uint8_t> Raster::release()
{
    // The sizes are cleared along with the buffer; otherwise row() and stride() would still
    // describe pixels that are gone.
    m_width = m_height = m_channels = 0;
    return std::move(m_pixels);
}
