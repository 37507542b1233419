// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

// Chooses a progressive scan layout for coefficients already quantised: how the DC and each
// component's AC band are split into scans, and the successive-approximation bits. Each scan
// gets Huffman tables of its own, so a layout's size is about the sum of its parts: the DC
// layouts are tried alone, then each component's AC layouts beside the chosen DC, and the
// smallest of each is kept. Nothing is quantised again; the caller's sizeOf writes its sample
// with a script (an empty one: sequential) and returns the bytes.
class JpegScanSearch
{
public:
    using Script = std::vector<jpeg_scan_info>;
    using SizeOf = std::function<long(const Script &)>;

    // Empty: sequential was the smallest.
    static Script choose(int components, const SizeOf &sizeOf);
    // libjpeg's own progression for this many components, written out (the reference).
    static Script standard(int components);
};
