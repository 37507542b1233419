// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Butteraugli.h"
#include "Raster.h"

#include <functional>

// The lowest setting of an encoder whose output still looks as close to the original as a
// quality asks: a search on the Butteraugli distance of a sample of the picture, encoded and
// decoded at each step. Every lossy encoder here is driven by it: the encoder says how to
// make the sample at a setting (its quality, quantizer or palette floor: higher is closer),
// the search says which setting to use.
class QualitySearch
{
public:
    struct Range
    {
        int lowest;
        int highest;
        int start = -1; // where the answer is expected; the middle when none is
        // How fast the distance's logarithm usually falls per setting near the answer; with
        // it, a first trial that misses is followed by a jump to where the answer then lies
        // instead of a step of a few settings.
        double slope = 0;
    };
    // One setting tried on the sample, and how it looked.
    struct Trial
    {
        int setting = -1;
        PerceptualDistance distance;
        bool reached = false; // within the target
    };
    // Returns the sample as it comes back from the codec at that setting, the same shape.
    using EncodeDecode = std::function<Raster(int setting)>;

    // The lowest setting in range whose output is within target (a Butteraugli 3-norm); the
    // highest, not reached, when none is. A higher setting is taken to look no worse. Throws
    // LocalError (Cancelled) when this thread's CancelScope is cancelled between trials.
    static Trial find(const Raster &sample, const EncodeDecode &encodeDecode, Range range, double target);

    // Tiles spread evenly over the picture, smooth parts and detailed ones alike, packed into
    // one picture of about a quarter of a megapixel; the picture itself when it is small.
    // Tiles sit on 16-pixel boundaries so a codec's blocks fall where they fall in the whole
    // picture.
    static Raster sample(const Raster &raster);
    // What a picture's sample is held to for a target: a sample's distance runs a few percent
    // under the whole picture's (bench/local's wallpapers at 1600 pixels: 3 to 7 %), so a
    // picture that is sampled is held to SampledShare of it.
    static double sampleTarget(const Raster &picture, double target);
    static constexpr double SampledShare = 0.94;
};
