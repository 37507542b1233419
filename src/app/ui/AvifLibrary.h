// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <avif/avif.h>

// libavif, loaded the first time a picture needs it: the library and the AV1 codecs it pulls
// in (aom, dav1d, rav1e, SVT-AV1...) are large, and the window's first frame needs none of
// them. Thread-safe.
class AvifLibrary
{
public:
    // The loaded library; null when it cannot be loaded (the console says why, once).
    static const AvifLibrary *get();

    decltype(&::avifDecoderCreate) decoderCreate = nullptr;
    decltype(&::avifDecoderDestroy) decoderDestroy = nullptr;
    decltype(&::avifDecoderSetIOFile) decoderSetIOFile = nullptr;
    decltype(&::avifDecoderParse) decoderParse = nullptr;
    decltype(&::avifDecoderNextImage) decoderNextImage = nullptr;
    decltype(&::avifCropRectConvertCleanApertureBox) cropRectConvertCleanApertureBox = nullptr;
    decltype(&::avifRGBImageSetDefaults) rgbImageSetDefaults = nullptr;
    decltype(&::avifImageYUVToRGB) imageYUVToRGB = nullptr;

private:
    AvifLibrary() = default;
    bool load();
};
