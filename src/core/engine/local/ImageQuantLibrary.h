// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <libimagequant.h>

// libimagequant, loaded the first time a PNG is written here. Thread-safe.
class ImageQuantLibrary : public LoadedWhenNeeded<ImageQuantLibrary>
{
public:
    static constexpr const char *name = "libimagequant";

    decltype(&::liq_attr_create_with_allocator) attrCreateWithAllocator = nullptr;
    decltype(&::liq_attr_destroy) attrDestroy = nullptr;
    decltype(&::liq_set_quality) setQuality = nullptr;
    decltype(&::liq_set_speed) setSpeed = nullptr;
    decltype(&::liq_attr_set_progress_callback) attrSetProgressCallback = nullptr;

    decltype(&::liq_image_create_rgba_rows) imageCreateRgbaRows = nullptr;
    decltype(&::liq_image_create_custom) imageCreateCustom = nullptr;
    decltype(&::liq_image_destroy) imageDestroy = nullptr;
    decltype(&::liq_image_quantize) imageQuantize = nullptr;

    decltype(&::liq_histogram_create) histogramCreate = nullptr;
    decltype(&::liq_histogram_add_image) histogramAddImage = nullptr;
    decltype(&::liq_histogram_quantize) histogramQuantize = nullptr;
    decltype(&::liq_histogram_destroy) histogramDestroy = nullptr;

    decltype(&::liq_set_dithering_level) setDitheringLevel = nullptr;
    decltype(&::liq_result_set_progress_callback) resultSetProgressCallback = nullptr;
    decltype(&::liq_write_remapped_image) writeRemappedImage = nullptr;
    decltype(&::liq_get_palette) getPalette = nullptr;
    decltype(&::liq_result_destroy) resultDestroy = nullptr;

    // OpenMP's, from the runtime libimagequant is built with; null without one. Our own pool
    // already keeps every core busy, one picture on each: OpenMP's threads on top of it spin
    // in their barriers and made a 512×512 palette ten times slower on a loaded machine.
    void (*setThreads)(int) = nullptr;
    // One thread for the calling thread's calls (OpenMP's setting is per thread).
    void useOneThread() const
    {
        if (setThreads)
            setThreads(1);
    }

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    ImageQuantLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
