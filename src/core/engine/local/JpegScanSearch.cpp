// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegScanSearch.h"

#include <algorithm>

namespace {

// A band split into scans: each [Ss, Se] sent first at Al = bits, then refined bit by bit.
struct AcLayout
{
    // The bands of one layout must cover 1 to 63 without gap or overlap, or coefficients would be
    // lost or sent twice.
    std::vector<std::pair<int, int>> bands;
    int bits = 0;
};

// On equal sizes the earlier entry wins, as choose() replaces its best only with a strictly
// smaller one.
const AcLayout AcLayouts[] = {
    {{{1, 63}}, 0},
    {{{1, 2}, {3, 63}}, 0},
    {{{1, 5}, {6, 63}}, 0},
    {{{1, 8}, {9, 63}}, 0},
    {{{1, 2}, {3, 9}, {10, 63}}, 0},
    {{{1, 63}}, 1},
    {{{1, 5}, {6, 63}}, 1},
    {{{1, 5}, {6, 63}}, 2},
};

// Together is one interleaved scan at full precision, TogetherRefined holds the lowest bit back
// for a second scan, and Apart gives each component its own scan.
enum class DcLayout { Together, TogetherRefined, Apart };
constexpr DcLayout DcLayouts[] = {DcLayout::Together, DcLayout::TogetherRefined, DcLayout::Apart};

jpeg_scan_info scan(std::initializer_list<int> components, int ss, int se, int ah, int al)
{
    jpeg_scan_info s{};
    s.comps_in_scan = int(components.size());
    int i = 0;
    for (int c : components)
        s.component_index[i++] = c;
    s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
    return s;
}

// First passes go before the refinements, so a viewer sees the whole picture early.
struct Parts
{
    JpegScanSearch::Script first, refine;
    JpegScanSearch::Script joined() const
    {
        JpegScanSearch::Script s = first;
        s.insert(s.end(), refine.begin(), refine.end());
        return s;
    }
};

void addDc(Parts &p, DcLayout layout, int components)
{
    if (layout == DcLayout::Apart) {
        for (int c = 0; c < components; ++c)
            p.first.push_back(scan({c}, 0, 0, 0, 0));
        return;
    }
    const int al = layout == DcLayout::TogetherRefined ? 1 : 0;
    // The component count is known only at run time, so the list starts empty and is filled in
    // below.
    jpeg_scan_info s = scan({}, 0, 0, 0, al);
    s.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        s.component_index[c] = c;
    p.first.push_back(s);
    if (al) {
        s.Ah = 1, s.Al = 0;
        p.refine.push_back(s);
    }
}

// Progressive AC scans may hold only one component, hence a call for each. Refinements span 1 to
// 63 whatever the bands: with bands 1–5 and 6–63 at 2 bits, the two first passes at Al = 2 are
// followed by 1–63 from 2 to 1, then from 1 to 0.
void addAc(Parts &p, const AcLayout &layout, int component)
{
    for (const auto &[ss, se] : layout.bands)
        p.first.push_back(scan({component}, ss, se, 0, layout.bits));
    for (int bit = layout.bits; bit > 0; --bit)
        p.refine.push_back(scan({component}, 1, 63, bit, bit - 1));
}

} // namespace

// Settles the DC layout first, then the AC layout of each component by itself, as sizes of
// separate scans add up. Three components take 3 + 3 × 8 + 2 = 29 calls of sizeOf instead of one
// for each of the 3 × 8 × 8 × 8 combinations. An empty script stands for sequential, both when
// passed to sizeOf and when returned.
JpegScanSearch::Script JpegScanSearch::choose(int components, const SizeOf &sizeOf)
{
    DcLayout dc = DcLayout::Together;
    long dcBytes = -1;
    for (DcLayout layout : DcLayouts) {
        // With one component, Apart would give the same script as Together.
        if (components == 1 && layout == DcLayout::Apart)
            continue;
        Parts p;
        addDc(p, layout, components);
        const long bytes = sizeOf(p.joined());
        if (dcBytes < 0 || bytes < dcBytes)
            dc = layout, dcBytes = bytes;
    }
    std::vector<int> chosen(std::size_t(components), 0);
    for (int c = 0; c < components; ++c) {
        long best = -1;
        for (std::size_t i = 0; i < std::size(AcLayouts); ++i) {
            Parts p;
            // A component's DC scan must come before its AC scans. The DC part is the same for
            // each candidate, so it does not sway the comparison.
            addDc(p, dc, components);
            addAc(p, AcLayouts[i], c);
            const long bytes = sizeOf(p.joined());
            if (best < 0 || bytes < best)
                best = bytes, chosen[std::size_t(c)] = int(i);
        }
    }
    Parts p;
    addDc(p, dc, components);
    for (int c = 0; c < components; ++c)
        addAc(p, AcLayouts[chosen[std::size_t(c)]], c);
    Script progressive = p.joined();
    // Small pictures can come out smaller sequential: one set of tables instead of one a scan.
    if (sizeOf({}) <= sizeOf(progressive))
        return {};
    return progressive;
}

JpegScanSearch::Script JpegScanSearch::standard(int components)
{
    // As jpeg_simple_progression lays it out.
    Script s;
    if (components == 3) {
        s.push_back(scan({0, 1, 2}, 0, 0, 0, 1));
        s.push_back(scan({0}, 1, 5, 0, 2));
        s.push_back(scan({2}, 1, 63, 0, 1));
        s.push_back(scan({1}, 1, 63, 0, 1));
        s.push_back(scan({0}, 6, 63, 0, 2));
        // Luma AC starts at Al = 2 and so needs two refinements: a coefficient of 13 arrives as 3,
        // then 6, then 13. Chroma starts at Al = 1 and needs one.
        s.push_back(scan({0}, 1, 63, 2, 1));
        s.push_back(scan({0, 1, 2}, 0, 0, 1, 0));
        s.push_back(scan({2}, 1, 63, 1, 0));
        s.push_back(scan({1}, 1, 63, 1, 0));
        s.push_back(scan({0}, 1, 63, 1, 0));
    } else {
        s.push_back(scan({0}, 0, 0, 0, 1));
        s.push_back(scan({0}, 1, 5, 0, 2));
        s.push_back(scan({0}, 6, 63, 0, 2));
        s.push_back(scan({0}, 1, 63, 2, 1));
        s.push_back(scan({0}, 0, 0, 1, 0));
        s.push_back(scan({0}, 1, 63, 1, 0));
    }
    return s;
}
