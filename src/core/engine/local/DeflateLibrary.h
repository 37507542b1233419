// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <libdeflate.h>

#include <memory>

// libdeflate, loaded the first time a PNG is written here. Thread-safe.
class DeflateLibrary : public LoadedWhenNeeded<DeflateLibrary>
{
public:
    static constexpr const char *name = "libdeflate";

    struct CompressorFree
    {
        // freeCompressor is a pointer held by the library object, not a linked function, so the
        // deleter has to carry that object. It must therefore outlive each Compressor made from
        // it.
        const DeflateLibrary *library;
        void operator()(libdeflate_compressor *compressor) const { library->freeCompressor(compressor); }
    };
    using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;
    // A compressor at `level`, freed with it; empty when libdeflate cannot make one.
    Compressor compressor(int level) const { return Compressor(allocCompressor(level), CompressorFree{this}); }

    // decltype takes the signatures from libdeflate.h without calling or linking the functions.
    // The pointers stay null until resolve() fills them, so none may be called before that has
    // succeeded.
    decltype(&::libdeflate_alloc_compressor) allocCompressor = nullptr;
    decltype(&::libdeflate_free_compressor) freeCompressor = nullptr;
    decltype(&::libdeflate_zlib_compress) zlibCompress = nullptr;
    decltype(&::libdeflate_zlib_compress_bound) zlibCompressBound = nullptr;
    decltype(&::libdeflate_deflate_compress) deflateCompress = nullptr;
    decltype(&::libdeflate_deflate_compress_bound) deflateCompressBound = nullptr;
    decltype(&::libdeflate_adler32) adler32 = nullptr;

private:
    // The constructor is private, so loadOnce() needs this friendship to build an instance.
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    DeflateLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
