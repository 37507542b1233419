// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Quality.h"

// What a quality level asks of a lossy output made here, the same for every format: the
// Butteraugli distance (3-norm) it may not exceed. The one place where levels become
// distances; the encoders' own settings are searched against it.
class QualityTarget
{
public:
    explicit QualityTarget(Quality quality);

    // Lossless: every pixel kept, no lossy step at all.
    bool lossless() const { return m_lossless; }
    // The highest distance allowed; 0 under Lossless.
    double distance() const { return m_distance; }
    const Quality &quality() const { return m_quality; }

    // The distance at a level: Balanced's is set so that it looks no worse than the peers'
    // defaults (bench/local), and each 20 levels down allows half as much again.
    static double distanceAt(int level);
    // Where a size limit may take a picture at the lowest: Smallest's.
    static QualityTarget floor() { return QualityTarget(Quality::Preset::Smallest); }

private:
    Quality m_quality;
    bool m_lossless = false;
    double m_distance = 0;
};
