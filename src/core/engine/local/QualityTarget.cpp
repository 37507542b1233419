// SPDX-License-Identifier: GPL-3.0-or-later
#include "QualityTarget.h"

#include <cmath>

namespace {

// Balanced's distance, calibrated on bench/local: mean and worst no higher than mozjpeg at
// quality 80, cwebp -q 80 and pngquant --quality=65-80 on the same pictures.
constexpr double BalancedDistance = 0.85;
// Each level away from Balanced scales the distance by this: 20 levels are a factor of 1.5.
const double PerLevel = std::pow(1.5, 1.0 / 20);

} // namespace

QualityTarget::QualityTarget(Quality quality)
    : m_quality(quality)
    , m_lossless(quality.isLossless())
    , m_distance(m_lossless ? 0 : distanceAt(quality.level()))
{
}

double QualityTarget::distanceAt(int level)
{
    return BalancedDistance * std::pow(PerLevel, Quality::levelOf(Quality::Preset::Balanced) - level);
}
