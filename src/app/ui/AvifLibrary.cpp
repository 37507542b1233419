// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifLibrary.h"

#include "Console.h"

#include <QLibrary>

namespace {

// Loads the AVIF library at run time and fills a table of its functions. get() runs load() on the
// first call and keeps the outcome, so callers get the complete table or null, and a failed load
// is not repeated.
template<typename Function>
bool resolve(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

} // namespace

const AvifLibrary *AvifLibrary::get()
{
    static const AvifLibrary *const loaded = [] {
        // Static, so the pointer handed out stays valid after the lambda returns.
        static AvifLibrary library;
        return library.load() ? &library : nullptr;
    }();
    return loaded;
}

bool AvifLibrary::load()
{
    // The name the build linked against: another version may lay its structures out otherwise.
    static QLibrary library(QStringLiteral(QUILLBY_AVIF_SONAME));
    if (!library.load()) {
        Console::line(QStringLiteral("AVIF pictures cannot be shown: ") + library.errorString());
        return false;
    }
    // Stops at the first missing function, leaving the later pointers unset and errorString()
    // describing that failure. get() then returns null, so a partly filled table never reaches a
    // caller.
    const bool all = resolve(library, "avifDecoderCreate", &decoderCreate)
        && resolve(library, "avifDecoderDestroy", &decoderDestroy)
        && resolve(library, "avifDecoderSetIOFile", &decoderSetIOFile)
        && resolve(library, "avifDecoderParse", &decoderParse)
        && resolve(library, "avifDecoderNextImage", &decoderNextImage)
        && resolve(library, "avifCropRectConvertCleanApertureBox", &cropRectConvertCleanApertureBox)
        && resolve(library, "avifRGBImageSetDefaults", &rgbImageSetDefaults)
        && resolve(library, "avifImageYUVToRGB", &imageYUVToRGB);
    if (!all)
        Console::line(QStringLiteral("AVIF pictures cannot be shown: ") + library.errorString());
    return all;
}
