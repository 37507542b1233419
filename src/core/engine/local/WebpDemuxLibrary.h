// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <webp/demux.h>

// libwebpdemux, loaded the first time a WebP is read here (for its metadata). Thread-safe.
class WebpDemuxLibrary : public LoadedWhenNeeded<WebpDemuxLibrary>
{
public:
    static constexpr const char *name = "libwebpdemux";

    // WebPDemux: the header's inline function, which passes the ABI version the build was
    // made with.
    WebPDemuxer *demux(const WebPData *data) const { return demuxInternal(data, 0, nullptr, WEBP_DEMUX_ABI_VERSION); }

    decltype(&::WebPDemuxInternal) demuxInternal = nullptr;
    decltype(&::WebPDemuxGetChunk) getChunk = nullptr;
    decltype(&::WebPDemuxReleaseChunkIterator) releaseChunkIterator = nullptr;
    decltype(&::WebPDemuxDelete) destroy = nullptr;

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    WebpDemuxLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
