// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

// Libraries loaded when first needed rather than at start: a class per library, with the
// SONAME the build was made against (soname()) and resolve(library) to look its functions up;
// loadOnce() opens the library and makes the one instance, from any thread, and
// LoadedWhenNeeded gives each class get() and loadError() on it.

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
        // By that exact name: another version may lay its structures out otherwise. The
        // library stays loaded when the QLibrary goes.
        QLibrary file(QString::fromLatin1(Library::soname()));
        if (file.load() && library.resolve(file))
            result.library = &library;
        else
            result.error = file.errorString();
        return result;
    }();
    return once;
}

// What each such class offers, as `class JpegLibrary : public LoadedWhenNeeded<JpegLibrary>`.
template<typename Library>
class LoadedWhenNeeded
{
public:
    // The loaded library; null when it cannot be loaded (loadError() says why).
    static const Library *get() { return loadOnce<Library>().library; }
    static QString loadError() { return loadOnce<Library>().error; }
};

// Looks a function up under its C name, typed as the header the build was made with declares it.
template<typename Function>
bool resolveFunction(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}
