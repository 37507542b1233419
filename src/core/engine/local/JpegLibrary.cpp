// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegLibrary.h"

// The library named here must have the same ABI as the jpeglib.h this was built with, since the
// structure layouts and JPEG_LIB_VERSION are fixed at compile time.
const char *JpegLibrary::soname()
{
    return QUILLBY_JPEG_SONAME;
}

// Looks up each pointer by its exported name. The && chain stops at the first lookup that returns
// false, so one absent function fails the whole library and leaves the later pointers null. A
// pointer added to the header needs a line here too, or it stays null behind a successful result.
// The two create functions are looked up with a capital C because the lower-case names are macros,
// not exported symbols.
bool JpegLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "jpeg_std_error", &stdError)
        && resolveFunction(library, "jpeg_CreateCompress", &createCompressInternal)
        && resolveFunction(library, "jpeg_CreateDecompress", &createDecompressInternal)
        && resolveFunction(library, "jpeg_destroy_compress", &destroyCompress)
        && resolveFunction(library, "jpeg_destroy_decompress", &destroyDecompress)
        && resolveFunction(library, "jpeg_mem_src", &memSrc)
        && resolveFunction(library, "jpeg_save_markers", &saveMarkers)
        && resolveFunction(library, "jpeg_read_header", &readHeader)
        && resolveFunction(library, "jpeg_read_icc_profile", &readIccProfile)
        && resolveFunction(library, "jpeg_start_decompress", &startDecompress)
        && resolveFunction(library, "jpeg_read_scanlines", &readScanlines)
        && resolveFunction(library, "jpeg_finish_decompress", &finishDecompress)
        && resolveFunction(library, "jpeg_set_defaults", &setDefaults)
        && resolveFunction(library, "jpeg_set_quality", &setQuality)
        && resolveFunction(library, "jpeg_simple_progression", &simpleProgression)
        && resolveFunction(library, "jpeg_start_compress", &startCompress)
        && resolveFunction(library, "jpeg_write_marker", &writeMarker)
        && resolveFunction(library, "jpeg_write_icc_profile", &writeIccProfile)
        && resolveFunction(library, "jpeg_write_scanlines", &writeScanlines)
        && resolveFunction(library, "jpeg_finish_compress", &finishCompress)
        && resolveFunction(library, "jpeg_read_coefficients", &readCoefficients)
        && resolveFunction(library, "jpeg_copy_critical_parameters", &copyCriticalParameters)
        && resolveFunction(library, "jpeg_write_coefficients", &writeCoefficients)
        && resolveFunction(library, "jpeg_alloc_quant_table", &allocQuantTable);
}
