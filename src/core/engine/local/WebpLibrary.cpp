// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpLibrary.h"

// Names the libwebp library to load and fills the function pointers of WebpLibrary from it, each
// looked up by its exported C name.
const char *WebpLibrary::soname()
{
    return QUILLBY_WEBP_SONAME;
}

bool WebpLibrary::resolve(QLibrary &library)
{
    // The chain stops at the first symbol that is not found: resolve returns false and the
    // pointers after it stay nullptr. A pointer added to the class needs its own line here, or it
    // stays null and a call through it crashes.
    return resolveFunction(library, "WebPGetFeaturesInternal", &getFeaturesInternal)
        && resolveFunction(library, "WebPInitDecoderConfigInternal", &initDecoderConfigInternal)
        && resolveFunction(library, "WebPDecode", &decode)
        && resolveFunction(library, "WebPFreeDecBuffer", &freeDecBuffer)
        && resolveFunction(library, "WebPConfigInitInternal", &configInitInternal)
        && resolveFunction(library, "WebPConfigLosslessPreset", &configLosslessPreset)
        && resolveFunction(library, "WebPPictureInitInternal", &pictureInitInternal)
        && resolveFunction(library, "WebPPictureImportRGB", &pictureImportRGB)
        && resolveFunction(library, "WebPPictureImportRGBA", &pictureImportRGBA)
        && resolveFunction(library, "WebPPictureFree", &pictureFree)
        && resolveFunction(library, "WebPMemoryWriterInit", &memoryWriterInit)
        && resolveFunction(library, "WebPMemoryWriterClear", &memoryWriterClear)
        && resolveFunction(library, "WebPMemoryWrite", &memoryWrite)
        && resolveFunction(library, "WebPEncode", &encode)
        && resolveFunction(library, "WebPFree", &freeMemory);
}
