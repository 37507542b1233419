// SPDX-License-Identifier: GPL-3.0-or-later
#include "JxlLibrary.h"

// Names the shared library to open and fills the class's function pointers from it by symbol name.
const char *JxlLibrary::soname()
{
    return QUILLBY_JXL_SONAME;
}

bool JxlLibrary::resolve(QLibrary &library)
{
    // The chain stops at the first symbol that fails, leaving later pointers null. The compiler
    // cannot check a name against its pointer's type, so each pair must match.
    return resolveFunction(library, "JxlButteraugliApiCreate", &apiCreate)
        && resolveFunction(library, "JxlButteraugliApiSetIntensityTarget", &apiSetIntensityTarget)
        && resolveFunction(library, "JxlButteraugliApiDestroy", &apiDestroy)
        && resolveFunction(library, "JxlButteraugliCompute", &compute)
        && resolveFunction(library, "JxlButteraugliResultGetDistance", &resultGetDistance)
        && resolveFunction(library, "JxlButteraugliResultGetMaxDistance", &resultGetMaxDistance)
        && resolveFunction(library, "JxlButteraugliResultGetDistmap", &resultGetDistmap)
        && resolveFunction(library, "JxlButteraugliResultDestroy", &resultDestroy);
}
