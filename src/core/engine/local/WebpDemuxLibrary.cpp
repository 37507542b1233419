// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpDemuxLibrary.h"

// Names the library to load and looks up its four functions by symbol; one failed lookup ends the
// chain and makes resolve return false.
const char *WebpDemuxLibrary::soname()
{
    return QUILLBY_WEBPDEMUX_SONAME;
}

bool WebpDemuxLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "WebPDemuxInternal", &demuxInternal)
        && resolveFunction(library, "WebPDemuxGetChunk", &getChunk)
        && resolveFunction(library, "WebPDemuxReleaseChunkIterator", &releaseChunkIterator)
        && resolveFunction(library, "WebPDemuxDelete", &destroy);
}
