// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifLibrary.h"

#include "SharedLibrary.h"

// Supplies the library name, fixed when the program is built, and fills the table of libavif
// function pointers through which the encoder and decoder make their calls. The pointers start out
// null and are usable only after resolve has returned true.
const char *AvifLibrary::soname()
{
    return QUILLBY_AVIF_SONAME;
}

bool AvifLibrary::resolve(QLibrary &library)
{
    // The chain stops at the first function that is not found, leaving the later pointers null.
    // The compiler cannot check a name string against its member, so the two must be kept matching
    // by hand, and a pointer added to the class needs its entry here.
    return resolveFunction(library, "avifDecoderCreate", &decoderCreate)
        && resolveFunction(library, "avifDecoderDestroy", &decoderDestroy)
        && resolveFunction(library, "avifDecoderSetIOFile", &decoderSetIOFile)
        && resolveFunction(library, "avifDecoderSetIOMemory", &decoderSetIOMemory)
        && resolveFunction(library, "avifDecoderParse", &decoderParse)
        && resolveFunction(library, "avifDecoderNextImage", &decoderNextImage)
        && resolveFunction(library, "avifCropRectConvertCleanApertureBox", &cropRectConvertCleanApertureBox)
        && resolveFunction(library, "avifRGBImageSetDefaults", &rgbImageSetDefaults)
        && resolveFunction(library, "avifImageYUVToRGB", &imageYUVToRGB)
        && resolveFunction(library, "avifImageCreate", &imageCreate)
        && resolveFunction(library, "avifImageDestroy", &imageDestroy)
        && resolveFunction(library, "avifImageRGBToYUV", &imageRGBToYUV)
        && resolveFunction(library, "avifImageSetMetadataExif", &imageSetMetadataExif)
        && resolveFunction(library, "avifImageSetProfileICC", &imageSetProfileICC)
        && resolveFunction(library, "avifEncoderCreate", &encoderCreate)
        && resolveFunction(library, "avifEncoderDestroy", &encoderDestroy)
        && resolveFunction(library, "avifEncoderWrite", &encoderWrite)
        && resolveFunction(library, "avifRWDataFree", &rwDataFree)
        && resolveFunction(library, "avifResultToString", &resultToString);
}
