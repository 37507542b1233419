// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <webp/mux.h>

// libwebpmux, loaded the first time a WebP written here gets metadata. Thread-safe.
class WebpMuxLibrary : public LoadedWhenNeeded<WebpMuxLibrary>
{
public:
    static constexpr const char *name = "libwebpmux";

    // WebPMuxCreate: the header's inline function, which passes the ABI version the build was
    // made with.
    WebPMux *create(const WebPData *bitstream, int copyData) const
    {
        return createInternal(bitstream, copyData, WEBP_MUX_ABI_VERSION);
    }

    decltype(&::WebPMuxCreateInternal) createInternal = nullptr;
    decltype(&::WebPMuxSetChunk) setChunk = nullptr;
    decltype(&::WebPMuxAssemble) assemble = nullptr;
    decltype(&::WebPMuxDelete) destroy = nullptr;

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    WebpMuxLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
