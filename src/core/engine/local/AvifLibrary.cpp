// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifLibrary.h"

#include <QLibrary>

namespace {

template<typename Function>
bool resolve(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

} // namespace

struct AvifLibrary::Loaded
{
    const AvifLibrary *library = nullptr;
    QString error;
};

const AvifLibrary::Loaded &AvifLibrary::loaded()
{
    static const Loaded once = [] {
        static AvifLibrary library;
        Loaded result;
        if (library.load(result.error))
            result.library = &library;
        return result;
    }();
    return once;
}

const AvifLibrary *AvifLibrary::get()
{
    return loaded().library;
}

QString AvifLibrary::loadError()
{
    return loaded().error;
}

bool AvifLibrary::load(QString &error)
{
    // The name the build linked against: another version may lay its structures out otherwise.
    static QLibrary library(QStringLiteral(QUILLBY_AVIF_SONAME));
    if (!library.load()) {
        error = library.errorString();
        return false;
    }
    const bool all = resolve(library, "avifDecoderCreate", &decoderCreate)
        && resolve(library, "avifDecoderDestroy", &decoderDestroy)
        && resolve(library, "avifDecoderSetIOFile", &decoderSetIOFile)
        && resolve(library, "avifDecoderParse", &decoderParse)
        && resolve(library, "avifDecoderNextImage", &decoderNextImage)
        && resolve(library, "avifCropRectConvertCleanApertureBox", &cropRectConvertCleanApertureBox)
        && resolve(library, "avifRGBImageSetDefaults", &rgbImageSetDefaults)
        && resolve(library, "avifImageYUVToRGB", &imageYUVToRGB)
        && resolve(library, "avifImageCreate", &imageCreate)
        && resolve(library, "avifImageDestroy", &imageDestroy)
        && resolve(library, "avifImageRGBToYUV", &imageRGBToYUV)
        && resolve(library, "avifImageSetMetadataExif", &imageSetMetadataExif)
        && resolve(library, "avifImageSetProfileICC", &imageSetProfileICC)
        && resolve(library, "avifEncoderCreate", &encoderCreate)
        && resolve(library, "avifEncoderDestroy", &encoderDestroy)
        && resolve(library, "avifEncoderWrite", &encoderWrite)
        && resolve(library, "avifRWDataFree", &rwDataFree)
        && resolve(library, "avifResultToString", &resultToString);
    if (!all)
        error = library.errorString();
    return all;
}
