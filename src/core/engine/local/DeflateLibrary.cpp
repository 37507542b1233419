// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeflateLibrary.h"

// Points DeflateLibrary at its shared library and fills its function pointers from it by symbol
// name. The lookups are chained with &&, so the first one that fails ends resolve() with false and
// leaves the later pointers null.
const char *DeflateLibrary::soname()
{
    return QUILLBY_DEFLATE_SONAME;
}

bool DeflateLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "libdeflate_alloc_compressor", &allocCompressor)
        && resolveFunction(library, "libdeflate_free_compressor", &freeCompressor)
        && resolveFunction(library, "libdeflate_zlib_compress", &zlibCompress)
        && resolveFunction(library, "libdeflate_zlib_compress_bound", &zlibCompressBound)
        && resolveFunction(library, "libdeflate_deflate_compress", &deflateCompress)
        && resolveFunction(library, "libdeflate_deflate_compress_bound", &deflateCompressBound)
        && resolveFunction(library, "libdeflate_adler32", &adler32);
}
