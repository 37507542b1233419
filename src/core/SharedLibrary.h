// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

// Libraries loaded when first needed rather than at start: a class per library whose load(error)
// looks its functions up; loadOnce() makes the one instance, from any thread.

template<typename Library>
struct LoadedLibrary
{
    const Library *library = nullptr; // null when it could not be loaded
    QString error;
};

template<typename Library>
const LoadedLibrary<Library> &loadOnce()
{
    static const LoadedLibrary<Library> once = [] {
        static Library library;
        LoadedLibrary<Library> result;
        if (library.load(result.error))
            result.library = &library;
        return result;
    }();
    return once;
}

// Looks a function up under its C name, typed as the header the build was made with declares it.
template<typename Function>
bool resolveFunction(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}
