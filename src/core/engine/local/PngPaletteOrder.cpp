// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngPaletteOrder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace {

int entries(const PngWriter::Image &image)
{
    return int(image.palette.size() / 3);
}

// The alpha list may be shorter than the palette, as in PNG's tRNS chunk: entries past its end are
// opaque.
int alphaOf(const PngWriter::Image &image, int index)
{
    return std::size_t(index) < image.alpha.size() ? image.alpha[std::size_t(index)] : 255;
}

// Calls visit(x, y, index) for every pixel.
template<typename Visit>
void eachIndex(const PngWriter::Image &image, Visit visit)
{
    const std::size_t length = PngWriter::rowBytes(image.width, 3, image.bitDepth);
    const int depth = image.bitDepth;
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t *row = image.rows.data() + std::size_t(y) * length;
        for (int x = 0; x < image.width; ++x) {
            // Below 8 bits the leftmost pixel sits in the highest bits. At depth 2, x = 5 is in
            // byte 1 as its second pixel: shift 8 - 2 × 2 = 4, mask 3. Padding bits after the last
            // pixel are not visited.
            const int index = depth == 8 ? row[x] : (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & mask;
            visit(x, y, index);
        }
    }
}

// The order that changes nothing. Entries are single bytes, so count may be at most 256.
std::vector<uint8_t> identity(int count)
{
    std::vector<uint8_t> order{};
    order.resize(std::size_t(count));
    std::iota(order.begin(), order.end(), uint8_t(0));
    return order;
}

// Translucent entries first, then the rest, each group in the order given.
std::vector<uint8_t> translucentFirst(const PngWriter::Image &image, std::vector<uint8_t> order)
{
    // Opaque entries at the end let apply() cut the alpha list after the last translucent one. The
    // stable form preserves the order that the caller worked out within each group.
    std::stable_partition(order.begin(), order.end(), [&](uint8_t i) { return alphaOf(image, i) < 255; });
    return order;
}

// Brightness times 1000, which keeps it in integers; the largest value, 255000, fits easily. It
// serves for comparison alone.
int luma(const PngWriter::Image &image, int i)
{
    const uint8_t *c = &image.palette[std::size_t(i) * 3];
    return 299 * c[0] + 587 * c[1] + 114 * c[2];
}

// Squared distance over red, green, blue and alpha, at most 4 × 255² = 260100. No root is needed
// to rank neighbours.
int distance(const PngWriter::Image &image, int a, int b)
{
    const uint8_t *p = &image.palette[std::size_t(a) * 3];
    const uint8_t *q = &image.palette[std::size_t(b) * 3];
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (p[c] - q[c]) * (p[c] - q[c]);
    const int da = alphaOf(image, a) - alphaOf(image, b);
    return sum + da * da;
}

// A chain that grows at both ends, each time by the unplaced entry that scores highest
// against the end it joins.
template<typename Score>
std::vector<uint8_t> chain(int count, int first, Score score)
{
    std::vector<int> line{first};
    std::vector<bool> placed(std::size_t(count), false);
    placed[std::size_t(first)] = true;
    for (int n = 1; n < count; ++n) {
        // Lower than the scores passed in here, including the negated distances, so the first
        // unplaced entry is taken at once and pick is valid after the scan.
        long long best = std::numeric_limits<long long>::min();
        int pick = -1;
        bool atFront = false;
        for (int c = 0; c < count; ++c) {
            if (placed[std::size_t(c)])
                continue;
            const long long back = score(line.back(), c);
            const long long front = score(line.front(), c);
            // Both comparisons are strict, so a tie keeps the lower entry, and the back before the
            // front. The result is the same on every run.
            if (back > best) {
                best = back, pick = c, atFront = false;
            }
            if (front > best) {
                best = front, pick = c, atFront = true;
            }
        }
        placed[std::size_t(pick)] = true;
        if (atFront)
            line.insert(line.begin(), pick);
        else
            line.push_back(pick);
    }
    return std::vector<uint8_t>(line.begin(), line.end());
}

} // namespace

// Returns orders to try and leaves the image as it is. Position n of an order holds the old index
// that would move to n, the form apply() takes. The present order comes first, and palettes of
// fewer than three entries get no other.
std::vector<std::vector<uint8_t>> PngPaletteOrder::candidates(const PngWriter::Image &image)
{
    const int count = entries(image);
    std::vector<std::vector<uint8_t>> orders{identity(count)};
    if (count < 3)
        return orders;

    std::array<long long, 256> uses{};
    // How often two entries touch, to the left or above (symmetric).
    std::vector<long long> touching(std::size_t(count) * std::size_t(count), 0);
    // The index last seen in each column, which is the pixel above; -1 marks the first row.
    std::vector<int> above(std::size_t(image.width), -1);
    int left = -1;
    eachIndex(image, [&](int x, int, int index) {
        ++uses[std::size_t(index)];
        if (x == 0)
            left = -1;
        // Equal neighbours say nothing about the order and are not counted. For the rows 0 1 1 and
        // 0 0 1, entries 0 and 1 touch three times: once along each row and once between the rows.
        if (left >= 0 && left != index) {
            ++touching[std::size_t(left) * std::size_t(count) + std::size_t(index)];
            ++touching[std::size_t(index) * std::size_t(count) + std::size_t(left)];
        }
        // Must be read before this column is overwritten with the current index below.
        const int up = above[std::size_t(x)];
        if (up >= 0 && up != index) {
            ++touching[std::size_t(up) * std::size_t(count) + std::size_t(index)];
            ++touching[std::size_t(index) * std::size_t(count) + std::size_t(up)];
        }
        left = index;
        above[std::size_t(x)] = index;
    });

    std::vector<uint8_t> byLuma = identity(count);
    std::stable_sort(byLuma.begin(), byLuma.end(), [&](uint8_t a, uint8_t b) {
        const int aa = alphaOf(image, a), ab = alphaOf(image, b);
        // Alpha decides first and brightness among equals, so this list already has its
        // translucent entries in front.
        return aa != ab ? aa < ab : luma(image, a) < luma(image, b);
    });
    orders.push_back(translucentFirst(image, byLuma));

    std::vector<uint8_t> byUse = identity(count);
    std::stable_sort(byUse.begin(), byUse.end(), [&](uint8_t a, uint8_t b) { return uses[a] > uses[b]; });
    orders.push_back(translucentFirst(image, byUse));

    // Taken before the translucent entries are moved forward, so the chain starts from the most
    // frequent entry whatever its alpha.
    const int mostUsed = byUse.front();
    // Entries that often touch in the picture get nearby indices. Moving the translucent ones
    // forward may split the chain, but each part stays in chain order.
    orders.push_back(translucentFirst(image, chain(count, mostUsed, [&](int end, int c) {
        return touching[std::size_t(end) * std::size_t(count) + std::size_t(c)];
    })));
    // Starts at the most transparent, darkest entry and joins the closest colour each time; the
    // distance is negated because chain() looks for the highest score.
    orders.push_back(translucentFirst(image, chain(count, byLuma.front(), [&](int end, int c) {
        return -(long long)distance(image, end, c);
    })));
    return orders;
}

// Rearranges palette and alpha and rewrites the pixels to match, so the picture looks the same.
// The order must hold each index below count exactly once, or entries would be lost.
void PngPaletteOrder::apply(PngWriter::Image &image, const std::vector<uint8_t> &order)
{
    const int count = entries(image);
    if (order.empty() || order == identity(count))
        return;
    std::array<uint8_t, 256> newIndex{};
    std::vector<uint8_t> palette(image.palette.size());
    std::vector<uint8_t> alpha(std::size_t(count), 255);
    for (int n = 0; n < count; ++n) {
        const int old = order[std::size_t(n)];
        // The inverse of the order, which the pixels need: {2, 0, 1} sends old 2 to 0, old 0 to 1
        // and old 1 to 2.
        newIndex[std::size_t(old)] = uint8_t(n);
        std::copy_n(&image.palette[std::size_t(old) * 3], 3, &palette[std::size_t(n) * 3]);
        alpha[std::size_t(n)] = uint8_t(alphaOf(image, old));
    }
    // A missing alpha means opaque, so trailing 255s can go. With 3 translucent entries in front,
    // 3 values remain; an opaque palette keeps none.
    while (!alpha.empty() && alpha.back() == 255)
        alpha.pop_back();
    // Replaced after the loop, which still reads the old palette and alpha.
    image.palette = std::move(palette);
    image.alpha = std::move(alpha);

    const int depth = image.bitDepth;
    if (depth == 8) {
        for (uint8_t &index : image.rows)
            index = newIndex[index];
        return;
    }
    // Each byte holds several indices: map it whole, through a table of all 256 bytes.
    std::array<uint8_t, 256> byteMap{};
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    for (int b = 0; b < 256; ++b) {
        int out = 0;
        for (int k = 0; k < perByte; ++k) {
            const int shift = 8 - depth * (k + 1);
            const int index = (b >> shift) & mask;
            // At depth 4 with the order {2, 0, 1}, byte 0x21 holds 2 and 1, which become 0 and 2,
            // so 0x02. The table covers all byte values, including ones with indices beyond the
            // palette; those indices are left unchanged.
            out |= (index < count ? newIndex[std::size_t(index)] : index) << shift;
        }
        byteMap[std::size_t(b)] = uint8_t(out);
    }
    for (uint8_t &byte : image.rows)
        byte = byteMap[byte];
}
