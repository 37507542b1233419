// SPDX-License-Identifier: GPL-3.0-or-later
#include "QualitySearch.h"

#include "CancelScope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// A passing trial this close under the target is taken: the settings between it and the
// answer differ by a percent or two of bytes, and each trial costs a Butteraugli.
constexpr double CloseEnough = 0.95;
// The first step away from the expected answer, in settings, when the encoder has no usual
// slope; the farthest jump along a slope.
constexpr int Step = 4;
constexpr int MaxJump = 16;

} // namespace

QualitySearch::Trial QualitySearch::find(const Raster &sample, const EncodeDecode &encodeDecode, Range range,
                                         double target)
{
    std::map<int, PerceptualDistance> tried;
    const auto tryAt = [&](int setting) {
        CancelScope::check();
        const PerceptualDistance distance = Butteraugli::compare(sample, encodeDecode(setting));
        tried[setting] = distance;
        return distance;
    };
    // The answer lies in [lo, hi]: hi passes (or is the highest), lo - 1 fails. The first trial
    // is where the encoder expects the answer. The distance's logarithm falls about linearly
    // with the setting over a stretch this short, so the next trials aim at the middle of the
    // band that is close enough: on one side of the answer along the line through the two
    // nearest trials there (the encoder's usual slope while only one is known; without one,
    // steps twice as far each time), and once a passing and a failing trial are known, where
    // the line between them meets the target. A guess that leaves more than half the interval
    // is followed by a plain halving.
    int lo = range.lowest, hi = range.highest;
    struct Known
    {
        int setting = -1;
        double log = 0;
    };
    Known failing, passing, before; // before: the trial before the last one on the same side
    bool halve = false;
    int step = Step;
    const double logTarget = std::log(target);
    const double logAim = std::log(target * (1 + CloseEnough) / 2);
    while (lo < hi) {
        int next = (lo + hi) / 2;
        const bool guess = !halve && failing.setting >= 0 && passing.setting >= 0 && passing.log < failing.log;
        if (range.start >= 0 && tried.empty()) {
            next = std::clamp(range.start, lo, hi - 1);
        } else if (!halve && (failing.setting < 0) != (passing.setting < 0)) {
            const Known &last = passing.setting >= 0 ? passing : failing;
            const double slope = before.setting >= 0 && before.setting != last.setting && before.log != last.log
                ? (before.log - last.log) / (last.setting - before.setting)
                : range.slope;
            if (slope > 0) {
                // Down from a pass, up from a failure, at least one setting and at most MaxJump.
                const double at = last.setting + (last.log - logAim) / slope;
                const int jump = std::clamp(int(std::lround(std::abs(at - last.setting))), 1, MaxJump);
                next = std::clamp(passing.setting >= 0 ? last.setting - jump : last.setting + jump, lo, hi - 1);
            } else {
                next = std::clamp(passing.setting >= 0 ? passing.setting - step : failing.setting + step, lo, hi - 1);
                step *= 2;
            }
        } else if (guess) {
            const double at = failing.setting
                + (failing.log - logTarget) * (passing.setting - failing.setting) / (failing.log - passing.log);
            next = std::clamp(int(std::ceil(at)), lo, hi - 1);
        }
        const int interval = hi - lo;
        const PerceptualDistance distance = tryAt(next);
        const double log = std::log(std::max(distance.norm, 1e-6));
        if (distance.norm <= target) {
            hi = next;
            before = passing.setting >= 0 && failing.setting < 0 ? passing : Known{};
            passing = {next, log};
            if (distance.norm >= target * CloseEnough)
                break;
        } else {
            lo = next + 1;
            before = failing.setting >= 0 && passing.setting < 0 ? failing : Known{};
            failing = {next, log};
        }
        halve = guess && 2 * (hi - lo) > interval;
    }
    const auto found = tried.find(hi);
    const PerceptualDistance distance = found != tried.end() ? found->second : tryAt(hi);
    return {hi, distance, distance.norm <= target};
}

namespace {

constexpr int Tile = 64;
constexpr int Across = 8; // 8×8 tiles of 64 pixels: a quarter of a megapixel

bool whole(const Raster &raster)
{
    return qint64(raster.width()) * raster.height() <= qint64(Tile * Across) * (Tile * Across)
        || raster.width() < Tile * 2 || raster.height() < Tile * 2;
}

} // namespace

double QualitySearch::sampleTarget(const Raster &picture, double target)
{
    return whole(picture) ? target : target * SampledShare;
}

Raster QualitySearch::sample(const Raster &raster)
{
    if (whole(raster))
        return raster.channels() ? Raster(raster) : Raster();
    const int columns = std::min(Across, raster.width() / Tile);
    const int rows = std::min(Across, raster.height() / Tile);
    Raster out(columns * Tile, rows * Tile, raster.channels());
    const std::size_t tileBytes = std::size_t(Tile) * raster.channels();
    for (int ty = 0; ty < rows; ++ty) {
        const int sy = (raster.height() - Tile) * ty / std::max(1, rows - 1) / 16 * 16;
        for (int tx = 0; tx < columns; ++tx) {
            const int sx = (raster.width() - Tile) * tx / std::max(1, columns - 1) / 16 * 16;
            for (int y = 0; y < Tile; ++y)
                std::memcpy(out.row(ty * Tile + y) + std::size_t(tx) * tileBytes,
                            raster.row(sy + y) + std::size_t(sx) * raster.channels(), tileBytes);
        }
    }
    return out;
}
