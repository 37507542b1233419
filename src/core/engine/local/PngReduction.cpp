// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngReduction.h"

#include "CancelScope.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A pixel as one number; every fully transparent pixel is the same one, 0.
uint32_t colourOf(const uint8_t *p, int channels)
{
    const uint32_t a = channels == 4 ? p[3] : 255;
    if (a == 0)
        return 0;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | a << 24;
}

// Up to 256 distinct colours in the order they are first met, with their indices.
class ColourTable
{
public:
    ColourTable() { m_slots.fill(Empty); }
    // The colour's index; -1 once there are more than 256.
    int add(uint32_t colour)
    {
        std::size_t slot = hash(colour);
        while (m_slots[slot] != Empty) {
            if (m_colours[m_slots[slot]] == colour)
                return m_slots[slot];
            slot = (slot + 1) & (Slots - 1);
        }
        if (m_colours.size() == 256) {
            m_overflow = true;
            return -1;
        }
        m_slots[slot] = uint16_t(m_colours.size());
        m_colours.push_back(colour);
        return m_slots[slot];
    }
    int find(uint32_t colour) const
    {
        std::size_t slot = hash(colour);
        while (m_slots[slot] != Empty) {
            if (m_colours[m_slots[slot]] == colour)
                return m_slots[slot];
            slot = (slot + 1) & (Slots - 1);
        }
        return -1;
    }
    bool overflow() const { return m_overflow; }
    const std::vector<uint32_t> &colours() const { return m_colours; }

private:
    static constexpr std::size_t Slots = 1024;
    static constexpr uint16_t Empty = 0xffff;
    static std::size_t hash(uint32_t c) { return (c * 2654435761u) >> 22; }
    std::array<uint16_t, Slots> m_slots;
    std::vector<uint32_t> m_colours;
    bool m_overflow = false;
};

struct Survey
{
    bool grey = true;   // every visible pixel has R == G == B
    bool opaque = true; // no alpha below 255
    bool binary = true; // alpha 0 or 255 only
    bool anyTransparent = false;
    std::array<bool, 256> greyLevels{}; // the visible grey levels (when grey)
    ColourTable table;
};

Survey survey(const Raster &raster)
{
    Survey s;
    const int channels = raster.channels();
    const std::size_t count = std::size_t(raster.width()) * std::size_t(raster.height());
    const uint8_t *p = raster.data();
    uint32_t last = 0xffffffffu;
    bool tableLive = true;
    for (std::size_t i = 0; i < count; ++i, p += channels) {
        if ((i & 0xfffff) == 0)
            CancelScope::check();
        const uint32_t c = colourOf(p, channels);
        if (c == last)
            continue;
        last = c;
        const uint8_t a = uint8_t(c >> 24);
        if (a == 0) {
            s.anyTransparent = true;
            s.opaque = false;
        } else {
            if (a != 255) {
                s.opaque = false;
                s.binary = false;
            }
            if (p[0] != p[1] || p[1] != p[2])
                s.grey = false;
            else
                s.greyLevels[p[0]] = true;
        }
        if (tableLive && s.table.add(c) < 0)
            tableLive = false;
    }
    return s;
}

int greyDepth(const Survey &s)
{
    for (int depth : {1, 2, 4}) {
        const int step = 255 / ((1 << depth) - 1);
        bool fits = true;
        for (int v = 0; v < 256 && fits; ++v)
            fits = !s.greyLevels[std::size_t(v)] || v % step == 0;
        if (fits)
            return depth;
    }
    return 8;
}

// A grey level at this depth that no visible pixel has, as its 8-bit value; -1 when all are used.
int unusedGrey(const Survey &s, int depth)
{
    const int levels = 1 << depth;
    const int step = 255 / (levels - 1);
    for (int l = 0; l < levels; ++l) {
        if (!s.greyLevels[std::size_t(l * step)])
            return l * step;
    }
    return -1;
}

// An RGB colour no visible pixel has, black first; -1 when there is none.
long unusedRgb(const Raster &raster)
{
    std::vector<bool> used(std::size_t(1) << 24, false);
    const int channels = raster.channels();
    const std::size_t count = std::size_t(raster.width()) * std::size_t(raster.height());
    const uint8_t *p = raster.data();
    for (std::size_t i = 0; i < count; ++i, p += channels) {
        if (channels == 4 && p[3] == 0)
            continue;
        used[std::size_t(p[0]) | std::size_t(p[1]) << 8 | std::size_t(p[2]) << 16] = true;
    }
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (!used[c])
            return long(c);
    }
    return -1;
}

PngWriter::Image blank(const Raster &raster, int colorType, int depth)
{
    PngWriter::Image image;
    image.width = raster.width();
    image.height = raster.height();
    image.colorType = colorType;
    image.bitDepth = depth;
    return image;
}

PngWriter::Image paletteForm(const Raster &raster, const ColourTable &table)
{
    const std::vector<uint32_t> &colours = table.colours();
    // Translucent entries first, so tRNS stops at the last of them.
    std::vector<int> order(colours.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_partition(order.begin(), order.end(), [&](int i) { return (colours[std::size_t(i)] >> 24) < 255; });
    std::array<uint8_t, 256> indexOf{};
    const int count = int(colours.size());
    const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    PngWriter::Image image = blank(raster, 3, depth);
    for (int n = 0; n < count; ++n) {
        const uint32_t c = colours[std::size_t(order[std::size_t(n)])];
        indexOf[std::size_t(order[std::size_t(n)])] = uint8_t(n);
        image.palette.insert(image.palette.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        if ((c >> 24) < 255)
            image.alpha.resize(std::size_t(n) + 1, 255), image.alpha[std::size_t(n)] = uint8_t(c >> 24);
    }
    const int channels = raster.channels();
    const std::size_t pixels = std::size_t(raster.width()) * std::size_t(raster.height());
    std::vector<uint8_t> indices(pixels);
    const uint8_t *p = raster.data();
    uint32_t last = 0xffffffffu;
    uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < pixels; ++i, p += channels) {
        const uint32_t c = colourOf(p, channels);
        if (c != last) {
            last = c;
            lastIndex = indexOf[std::size_t(table.find(c))];
        }
        indices[i] = lastIndex;
    }
    image.rows = PngReduction::pack(std::move(indices), image.width, image.height, depth);
    return image;
}

// Grey at a depth below 8; key: the 8-bit value transparent pixels take (tRNS), or -1.
PngWriter::Image lowGreyForm(const Raster &raster, int depth, int key)
{
    PngWriter::Image image = blank(raster, 0, depth);
    const int step = 255 / ((1 << depth) - 1);
    const int channels = raster.channels();
    const std::size_t pixels = std::size_t(raster.width()) * std::size_t(raster.height());
    std::vector<uint8_t> levels(pixels);
    const uint8_t *p = raster.data();
    for (std::size_t i = 0; i < pixels; ++i, p += channels) {
        const bool transparent = channels == 4 && p[3] == 0;
        levels[i] = uint8_t((transparent ? key : p[0]) / step);
    }
    if (key >= 0)
        image.alpha = {0, uint8_t(key / step)};
    image.rows = PngReduction::pack(std::move(levels), image.width, image.height, depth);
    return image;
}

// 8-bit grey or RGB, with an alpha channel or with one transparent colour (key ≥ 0) in tRNS.
PngWriter::Image truecolourForm(const Raster &raster, bool grey, bool alpha, long key)
{
    const int to = (grey ? 1 : 3) + (alpha ? 1 : 0);
    PngWriter::Image image = blank(raster, grey ? (alpha ? 4 : 0) : (alpha ? 6 : 2), 8);
    const int from = raster.channels();
    const std::size_t pixels = std::size_t(raster.width()) * std::size_t(raster.height());
    image.rows.resize(pixels * std::size_t(to));
    const uint8_t keyRgb[3] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16)};
    const uint8_t *s = raster.data();
    uint8_t *d = image.rows.data();
    for (std::size_t i = 0; i < pixels; ++i, s += from, d += to) {
        const bool transparent = from == 4 && s[3] == 0;
        if (transparent) {
            if (key >= 0)
                std::copy_n(keyRgb, grey ? 1 : 3, d);
            else
                std::fill_n(d, to, 0);
            continue;
        }
        std::copy_n(s, grey ? 1 : 3, d);
        if (alpha)
            d[to - 1] = s[3];
    }
    if (key >= 0) {
        if (grey)
            image.alpha = {0, keyRgb[0]};
        else
            image.alpha = {0, keyRgb[0], 0, keyRgb[1], 0, keyRgb[2]};
    }
    return image;
}

} // namespace

std::vector<uint8_t> PngReduction::pack(std::vector<uint8_t> &&values, int width, int height, int depth)
{
    if (depth == 8)
        return std::move(values);
    const std::size_t length = PngWriter::rowBytes(width, 0, depth);
    std::vector<uint8_t> rows(length * std::size_t(height), 0);
    const int perByte = 8 / depth;
    for (int y = 0; y < height; ++y) {
        const uint8_t *src = values.data() + std::size_t(y) * std::size_t(width);
        uint8_t *dest = rows.data() + std::size_t(y) * length;
        for (int x = 0; x < width; ++x)
            dest[x / perByte] |= uint8_t(src[x] << (8 - depth * (x % perByte + 1)));
    }
    return rows;
}

bool PngReduction::fewColours(const Raster &raster)
{
    return !survey(raster).table.overflow();
}

std::vector<PngWriter::Image> PngReduction::forms(Raster &&raster)
{
    const Survey s = survey(raster);
    std::vector<PngWriter::Image> forms;
    if (!s.table.overflow())
        forms.push_back(paletteForm(raster, s.table));
    const bool keyed = s.binary && s.anyTransparent;
    if (s.grey) {
        const int depth = greyDepth(s);
        if (depth < 8 && s.opaque)
            forms.push_back(lowGreyForm(raster, depth, -1));
        else if (depth < 8 && keyed && unusedGrey(s, depth) >= 0)
            forms.push_back(lowGreyForm(raster, depth, unusedGrey(s, depth)));
    }
    if (keyed) {
        const long key = s.grey ? unusedGrey(s, 8) : unusedRgb(raster);
        if (key >= 0)
            forms.push_back(truecolourForm(raster, s.grey, false, key));
    }
    forms.push_back(truecolourForm(raster, s.grey, !s.opaque, -1));
    raster = Raster();
    return forms;
}

std::vector<PngWriter::Image> PngReduction::sixteenBitForms(PngWriter::Image &&image)
{
    const int from = PngWriter::samplesPerPixel(image.colorType);
    const bool hasAlpha = image.colorType == 4 || image.colorType == 6;
    const bool colour = image.colorType == 2 || image.colorType == 6;
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    const auto sample = [&](std::size_t pixel, int channel) {
        const uint8_t *p = image.rows.data() + (pixel * std::size_t(from) + std::size_t(channel)) * 2;
        return uint16_t(p[0] << 8 | p[1]);
    };
    bool fits8 = true, grey = true, opaque = true;
    for (std::size_t i = 0; i < pixels; ++i) {
        if ((i & 0xfffff) == 0)
            CancelScope::check();
        const uint16_t a = hasAlpha ? sample(i, from - 1) : 0xffff;
        if (a != 0xffff)
            opaque = false;
        if ((a >> 8) != (a & 0xff))
            fits8 = false;
        if (a == 0)
            continue;
        for (int c = 0; c < from - (hasAlpha ? 1 : 0); ++c) {
            const uint16_t v = sample(i, c);
            if ((v >> 8) != (v & 0xff))
                fits8 = false;
        }
        if (colour && (sample(i, 0) != sample(i, 1) || sample(i, 1) != sample(i, 2)))
            grey = false;
    }
    if (fits8)
        return {};
    const int to = (grey ? 1 : 3) + (opaque ? 0 : 1);
    PngWriter::Image out;
    out.width = image.width;
    out.height = image.height;
    out.bitDepth = 16;
    out.colorType = grey ? (opaque ? 0 : 4) : (opaque ? 2 : 6);
    out.rows.resize(pixels * std::size_t(to) * 2);
    uint8_t *d = out.rows.data();
    for (std::size_t i = 0; i < pixels; ++i) {
        const uint8_t *s = image.rows.data() + i * std::size_t(from) * 2;
        const bool transparent = hasAlpha && s[(from - 1) * 2] == 0 && s[(from - 1) * 2 + 1] == 0;
        const int colours = to - (opaque ? 0 : 1);
        if (transparent)
            std::fill_n(d, colours * 2, 0);
        else
            std::copy_n(s, colours * 2, d);
        if (!opaque)
            std::copy_n(s + (from - 1) * 2, 2, d + colours * 2);
        d += to * 2;
    }
    image = {};
    std::vector<PngWriter::Image> forms;
    forms.push_back(std::move(out));
    return forms;
}
