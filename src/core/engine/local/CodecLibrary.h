// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalFailure.h"

// A codec's library (JpegLibrary, WebpLibrary, ...), loaded the first time a picture needs it.
// One that cannot be loaded fails the picture, with the loader's reason.
template<typename Library>
const Library &codecLibrary()
{
    if (const Library *library = Library::get())
        return *library;
    throw LocalError(LocalFailure::EncodeFailed,
                     QStringLiteral("%1 could not be loaded: %2").arg(QLatin1String(Library::name), Library::loadError()));
}
