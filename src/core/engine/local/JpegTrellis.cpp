// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegTrellis.h"

#include <algorithm>
#include <cmath>

namespace {

// Zigzag position → natural index (T.81 Figure A.6).
constexpr int Natural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr int Eob = 0x00;
constexpr int Zrl = 0xf0;

// The number of bits in a magnitude, which is JPEG's size category: 5 is 101 in binary and gives
// 3, and 0 gives 0. The argument must not be negative, since shifting -1 right never reaches zero.
int sizeOf(int magnitude)
{
    int s = 0;
    while (magnitude) {
        ++s;
        magnitude >>= 1;
    }
    return s;
}

} // namespace

// Takes -log2 of each symbol's share as its length, held to the 1 to 16 bits a JPEG code can have.
// With counts 3 and 1, the shares 0.75 and 0.25 give 1 (raised from about 0.4) and 2 bits, and
// unseen symbols get 3.
JpegTrellis::Rate JpegTrellis::Rate::fromCounts(const std::array<uint32_t, 256> &counts)
{
    double total = 0;
    for (uint32_t c : counts)
        total += c;
    Rate r;
    if (total == 0)
        return initial();
    float longest = 1;
    for (int s = 0; s < 256; ++s) {
        if (counts[s]) {
            r.bits[s] = std::clamp(float(-std::log2(counts[s] / total)), 1.0f, 16.0f);
            longest = std::max(longest, r.bits[s]);
        }
    }
    for (int s = 0; s < 256; ++s) {
        if (!counts[s])
            r.bits[s] = std::min(16.0f, longest + 1);
    }
    return r;
}

JpegTrellis::Rate JpegTrellis::Rate::initial()
{
    Rate r;
    for (int run = 0; run < 16; ++run) {
        for (int size = 0; size < 16; ++size)
            r.bits[run << 4 | size] = std::min(16.0f, 2.0f + run * 0.7f + size * 1.2f);
    }
    // The two symbols without a value are set after the loop, which gave them 2 and 12.5.
    r.bits[Eob] = 3;
    r.bits[Zrl] = 11;
    return r;
}

// Adds to counts without clearing them, so one array can gather many blocks. DC is skipped.
void JpegTrellis::count(const int16_t quantised[64], std::array<uint32_t, 256> &counts)
{
    int run = 0;
    for (int z = 1; z < 64; ++z) {
        const int v = quantised[Natural[z]];
        if (v == 0) {
            ++run;
            continue;
        }
        // Zero runs are split only once a nonzero value follows: 20 zeros and then -3 count one
        // Zrl and the symbol 0x42 (run 4, size 2). Trailing zeros of any length take a single Eob.
        for (; run >= 16; run -= 16)
            ++counts[Zrl];
        ++counts[run << 4 | sizeOf(std::abs(v))];
        run = 0;
    }
    if (run > 0)
        ++counts[Eob];
}

// Finds the cheapest path through the nonzero positions by dynamic programming, then walks it
// backwards to write the block. Every step must be nonzero, as the coefficients are divided by it.
void JpegTrellis::quantise(const float coefficients[64], const uint16_t steps[64], const Rate &rate, float lambda,
                           int16_t out[64])
{
    out[0] = int16_t(std::lround(coefficients[0] / steps[0]));
    // In zigzag order: each coefficient's magnitude in steps, and the distortion of zeroing
    // every coefficient up to a position.
    float a[64];
    float zeroed[64];
    zeroed[0] = 0;
    for (int z = 1; z < 64; ++z) {
        a[z] = std::fabs(coefficients[Natural[z]]) / steps[Natural[z]];
        zeroed[z] = zeroed[z - 1] + a[z] * a[z];
    }
    if (lambda <= 0) {
        for (int z = 1; z < 64; ++z) {
            const int k = Natural[z];
            const int m = int(a[z] + 0.5f);
            out[k] = int16_t(coefficients[k] < 0 ? -m : m);
        }
        return;
    }
    // The states: positions whose rounded value is not zero, the only ones that can be the
    // last coefficient sent so far. cost[i]: the least distortion + lambda × bits of the
    // block up to state i with i sent; from[i] the state before it, value[i] what i holds.
    int states[64];
    int count = 0;
    // State 0 stands for DC, where each path starts; its cost is left out because it is the same
    // for all.
    states[count++] = 0;
    float cost[64];
    int from[64];
    int value[64];
    cost[0] = 0;
    for (int z = 1; z < 64; ++z) {
        const int m = int(a[z] + 0.5f);
        if (m == 0)
            continue;
        float best = INFINITY;
        int bestFrom = 0, bestValue = m;
        // Zero is not tried here: a later state, or the end of the block, that skips this position
        // covers it.
        const int lowest = std::max(1, m - 1);
        for (int s = 0; s < count; ++s) {
            const int j = states[s];
            int run = z - j - 1;
            float base = cost[j] + (zeroed[z - 1] - zeroed[j]);
            // What is added below cannot be negative, so this predecessor can no longer win.
            if (base >= best)
                continue;
            base += lambda * float(run / 16) * rate.bits[Zrl];
            // A run of 20 has paid for one Zrl above and leaves 4 for the symbol.
            run &= 15;
            for (int v = m; v >= lowest; --v) {
                const int size = sizeOf(v);
                const float e = a[z] - float(v);
                // The size is added again for the extra bits after the code. For a[z] = 3.6, 4
                // costs 0.16 distortion with size 3, and 3 costs 0.36 with size 2. At run 0 with
                // the initial rates, 3 saves 2.2 bits, so it wins once lambda exceeds about 0.09.
                const float c = base + e * e + lambda * (rate.bits[run << 4 | size] + float(size));
                if (c < best) {
                    best = c;
                    bestFrom = j;
                    bestValue = v;
                }
            }
        }
        cost[z] = best;
        from[z] = bestFrom;
        value[z] = bestValue;
        states[count++] = z;
    }
    // Where the block ends: after the last state, or with everything zeroed.
    int last = 0;
    float best = INFINITY;
    for (int s = 0; s < count; ++s) {
        const int j = states[s];
        // A block whose last value sits at position 63 is full and needs no Eob. State 0 competes
        // too, as the block with every AC value zeroed.
        const float c = cost[j] + (zeroed[63] - zeroed[j]) + (j < 63 ? lambda * rate.bits[Eob] : 0.0f);
        if (c < best) {
            best = c;
            last = j;
        }
    }
    for (int k = 1; k < 64; ++k)
        out[k] = 0;
    // from always points to an earlier position, so the walk ends at 0; skipped positions keep the
    // zero just written.
    for (int z = last; z > 0; z = from[z]) {
        const int k = Natural[z];
        out[k] = int16_t(coefficients[k] < 0 ? -value[z] : value[z]);
    }
}
