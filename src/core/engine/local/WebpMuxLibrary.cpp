// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpMuxLibrary.h"

// Names the libwebpmux library and looks up its four functions, stopping with false at the first
// one missing.
const char *WebpMuxLibrary::soname()
{
    return QUILLBY_WEBPMUX_SONAME;
}

bool WebpMuxLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "WebPMuxCreateInternal", &createInternal)
        && resolveFunction(library, "WebPMuxSetChunk", &setChunk)
        && resolveFunction(library, "WebPMuxAssemble", &assemble)
        && resolveFunction(library, "WebPMuxDelete", &destroy);
}
