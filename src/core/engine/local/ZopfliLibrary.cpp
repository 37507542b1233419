// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZopfliLibrary.h"

// Names the libzopfli library and looks up its two functions; resolve needs both to succeed.
const char *ZopfliLibrary::soname()
{
    return QUILLBY_ZOPFLI_SONAME;
}

bool ZopfliLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "ZopfliInitOptions", &initOptions)
        && resolveFunction(library, "ZopfliDeflatePart", &deflatePart);
}
