// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageQuantLibrary.h"

// Binds libimagequant's C functions at run time: soname names the library to load, and resolve
// fills the class's function pointers from it and reports whether the required ones were found.
const char *ImageQuantLibrary::soname()
{
    return QUILLBY_IMAGEQUANT_SONAME;
}

// The result of the OpenMP lookup is dropped on purpose: without that symbol the library still
// counts as usable, and useOneThread does nothing.
bool ImageQuantLibrary::resolve(QLibrary &library)
{
    // Found among the library's own dependencies; optional.
    resolveFunction(library, "omp_set_num_threads", &setThreads);
    // The chain stops at the first missing symbol and leaves the later pointers null, so they may
    // be called only after this has returned true. A function pointer added to the class needs its
    // own line here.
    return resolveFunction(library, "liq_attr_create_with_allocator", &attrCreateWithAllocator)
        && resolveFunction(library, "liq_attr_destroy", &attrDestroy)
        && resolveFunction(library, "liq_set_quality", &setQuality)
        && resolveFunction(library, "liq_set_speed", &setSpeed)
        && resolveFunction(library, "liq_attr_set_progress_callback", &attrSetProgressCallback)
        && resolveFunction(library, "liq_image_create_rgba_rows", &imageCreateRgbaRows)
        && resolveFunction(library, "liq_image_create_custom", &imageCreateCustom)
        && resolveFunction(library, "liq_image_destroy", &imageDestroy)
        && resolveFunction(library, "liq_image_quantize", &imageQuantize)
        && resolveFunction(library, "liq_histogram_create", &histogramCreate)
        && resolveFunction(library, "liq_histogram_add_image", &histogramAddImage)
        && resolveFunction(library, "liq_histogram_quantize", &histogramQuantize)
        && resolveFunction(library, "liq_histogram_destroy", &histogramDestroy)
        && resolveFunction(library, "liq_set_dithering_level", &setDitheringLevel)
        && resolveFunction(library, "liq_result_set_progress_callback", &resultSetProgressCallback)
        && resolveFunction(library, "liq_write_remapped_image", &writeRemappedImage)
        && resolveFunction(library, "liq_get_palette", &getPalette)
        && resolveFunction(library, "liq_result_destroy", &resultDestroy);
}
