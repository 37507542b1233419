// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <jxl/butteraugli.h>

// libjxl, loaded the first time a lossy output is measured: only its Butteraugli is used.
// Thread-safe.
class JxlLibrary : public LoadedWhenNeeded<JxlLibrary>
{
public:
    static constexpr const char *name = "libjxl";

    // decltype takes each signature from libjxl's header without using the function itself, so
    // these members need no linking against libjxl. A pointer added here also needs its line in
    // resolve, or it stays null.
    decltype(&::JxlButteraugliApiCreate) apiCreate = nullptr;
    decltype(&::JxlButteraugliApiSetIntensityTarget) apiSetIntensityTarget = nullptr;
    decltype(&::JxlButteraugliApiDestroy) apiDestroy = nullptr;
    decltype(&::JxlButteraugliCompute) compute = nullptr;
    decltype(&::JxlButteraugliResultGetDistance) resultGetDistance = nullptr;
    decltype(&::JxlButteraugliResultGetMaxDistance) resultGetMaxDistance = nullptr;
    decltype(&::JxlButteraugliResultGetDistmap) resultGetDistmap = nullptr;
    decltype(&::JxlButteraugliResultDestroy) resultDestroy = nullptr;

private:
    // The constructor is private, so code outside the class gets an instance through loadOnce,
    // which this friendship lets construct one.
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    JxlLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
