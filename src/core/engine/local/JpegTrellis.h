// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Rate–distortion optimised quantisation of one 8×8 block: instead of rounding each DCT
// coefficient to the nearest step, chooses the quantised values (each coefficient its
// rounded magnitude, one less, or zero, and where the block ends) that minimise
// distortion + lambda × bits. Distortion is measured against the unquantised coefficients in
// units of each coefficient's own step (the table says how much each frequency shows); bits
// come from the Huffman code lengths of the run/size symbols, their extra bits, the runs of
// sixteen zeros and the end of block.
class JpegTrellis
{
public:
    // Code lengths of one AC table's symbols (run << 4 | size), in bits, learnt from counts.
    struct Rate
    {
        std::array<float, 256> bits{};
        // From how often each symbol was seen; unseen symbols cost more than any seen one.
        static Rate fromCounts(const std::array<uint32_t, 256> &counts);
        // Before anything is counted: lengths that grow with the run and the size.
        static Rate initial();
    };

    // Counts the AC symbols a block's quantised coefficients (natural order) take.
    static void count(const int16_t quantised[64], std::array<uint32_t, 256> &counts);

    // coefficients: the block's DCT (natural order, JPEG's scaling); steps: the table's
    // (natural order). Writes the quantised block (natural order); DC is rounded.
    // lambda 0 is plain rounding.
    static void quantise(const float coefficients[64], const uint16_t steps[64], const Rate &rate, float lambda,
                         int16_t out[64]);
};
