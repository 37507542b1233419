// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <zopfli/deflate.h>

// libzopfli, loaded the first time a small PNG is written here. Optional: without it a PNG is
// deflated by libdeflate alone. Thread-safe.
class ZopfliLibrary : public LoadedWhenNeeded<ZopfliLibrary>
{
public:
    static constexpr const char *name = "libzopfli";

    decltype(&::ZopfliInitOptions) initOptions = nullptr;
    decltype(&::ZopfliDeflatePart) deflatePart = nullptr;

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    ZopfliLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
