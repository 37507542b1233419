// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <avif/avif.h>

// libavif, loaded the first time a picture needs it: the library and the AV1 codecs it pulls
// in (aom, dav1d, rav1e, SVT-AV1...) are large, and neither the window's first frame nor a
// batch that makes no AVIF needs them. Thread-safe.
class AvifLibrary : public LoadedWhenNeeded<AvifLibrary>
{
public:
    static constexpr const char *name = "libavif";

    decltype(&::avifDecoderCreate) decoderCreate = nullptr;
    decltype(&::avifDecoderDestroy) decoderDestroy = nullptr;
    decltype(&::avifDecoderSetIOFile) decoderSetIOFile = nullptr;
    decltype(&::avifDecoderSetIOMemory) decoderSetIOMemory = nullptr;
    decltype(&::avifDecoderParse) decoderParse = nullptr;
    decltype(&::avifDecoderNextImage) decoderNextImage = nullptr;
    decltype(&::avifCropRectConvertCleanApertureBox) cropRectConvertCleanApertureBox = nullptr;
    decltype(&::avifRGBImageSetDefaults) rgbImageSetDefaults = nullptr;
    decltype(&::avifImageYUVToRGB) imageYUVToRGB = nullptr;

    decltype(&::avifImageCreate) imageCreate = nullptr;
    decltype(&::avifImageDestroy) imageDestroy = nullptr;
    decltype(&::avifImageRGBToYUV) imageRGBToYUV = nullptr;
    decltype(&::avifImageSetMetadataExif) imageSetMetadataExif = nullptr;
    decltype(&::avifImageSetProfileICC) imageSetProfileICC = nullptr;
    decltype(&::avifEncoderCreate) encoderCreate = nullptr;
    decltype(&::avifEncoderDestroy) encoderDestroy = nullptr;
    decltype(&::avifEncoderWrite) encoderWrite = nullptr;
    decltype(&::avifRWDataFree) rwDataFree = nullptr;
    decltype(&::avifResultToString) resultToString = nullptr;

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    AvifLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
