// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <cstdio>

#include <jpeglib.h>

// libjpeg-turbo, loaded the first time a JPEG is read or written here. Thread-safe.
class JpegLibrary : public LoadedWhenNeeded<JpegLibrary>
{
public:
    static constexpr const char *name = "libjpeg";

    // jpeg_create_compress and jpeg_create_decompress: the header's macros, which pass the
    // version and structure size the build was made with.
    void createCompress(j_compress_ptr info) const
    {
        // libjpeg compares both values with its own and reports a mismatch through error_exit, so
        // info->err must be set before this call. The rest of the structure, client_data aside, is
        // cleared by it.
        createCompressInternal(info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    }
    void createDecompress(j_decompress_ptr info) const
    {
        // As for compression, info->err has to be in place first, and fields set earlier are lost.
        createDecompressInternal(info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    }

    // decltype takes each signature from jpeglib.h, so calls through the pointers are checked like
    // direct ones. They are null until resolve() fills them.
    decltype(&::jpeg_std_error) stdError = nullptr;
    decltype(&::jpeg_CreateCompress) createCompressInternal = nullptr;
    decltype(&::jpeg_CreateDecompress) createDecompressInternal = nullptr;
    decltype(&::jpeg_destroy_compress) destroyCompress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroyDecompress = nullptr;

    // Reading goes in this order: source, markers to keep, header, start, scanlines, finish. The
    // ICC profile can be read back only if saveMarkers asked for APP2 before readHeader.
    decltype(&::jpeg_mem_src) memSrc = nullptr;
    decltype(&::jpeg_save_markers) saveMarkers = nullptr;
    decltype(&::jpeg_read_header) readHeader = nullptr;
    decltype(&::jpeg_read_icc_profile) readIccProfile = nullptr;
    decltype(&::jpeg_start_decompress) startDecompress = nullptr;
    decltype(&::jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finishDecompress = nullptr;

    // setDefaults needs in_color_space set and overwrites earlier settings, so quality and
    // progression come after it. Markers and the ICC profile go between startCompress and the
    // first scanline.
    decltype(&::jpeg_set_defaults) setDefaults = nullptr;
    decltype(&::jpeg_set_quality) setQuality = nullptr;
    decltype(&::jpeg_simple_progression) simpleProgression = nullptr;
    decltype(&::jpeg_start_compress) startCompress = nullptr;
    decltype(&::jpeg_write_marker) writeMarker = nullptr;
    decltype(&::jpeg_write_icc_profile) writeIccProfile = nullptr;
    decltype(&::jpeg_write_scanlines) writeScanlines = nullptr;
    decltype(&::jpeg_finish_compress) finishCompress = nullptr;

    // These move quantised DCT coefficients without going through pixels: readCoefficients takes
    // the place of startDecompress, and writeCoefficients that of startCompress.
    decltype(&::jpeg_read_coefficients) readCoefficients = nullptr;
    decltype(&::jpeg_copy_critical_parameters) copyCriticalParameters = nullptr;
    decltype(&::jpeg_write_coefficients) writeCoefficients = nullptr;
    decltype(&::jpeg_alloc_quant_table) allocQuantTable = nullptr;

private:
    // The constructor is private, so loadOnce needs this friendship to create the object.
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    JpegLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
