// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux_types.h>

// libwebp, loaded the first time a WebP is read or written here. Thread-safe.
class WebpLibrary : public LoadedWhenNeeded<WebpLibrary>
{
public:
    static constexpr const char *name = "libwebp";

    // The headers' inline functions, which pass the ABI version the build was made with.
    VP8StatusCode getFeatures(const uint8_t *data, size_t size, WebPBitstreamFeatures *features) const
    {
        // The library checks this version against its own and answers with an error status when
        // the major parts differ, so features is only valid after VP8_STATUS_OK.
        return getFeaturesInternal(data, size, features, WEBP_DECODER_ABI_VERSION);
    }
    int initDecoderConfig(WebPDecoderConfig *config) const
    {
        return initDecoderConfigInternal(config, WEBP_DECODER_ABI_VERSION);
    }
    int configInit(WebPConfig *config) const
    {
        // The default preset at quality 75, the same values the header's WebPConfigInit passes.
        // Zero means failure, and config must not be used then.
        return configInitInternal(config, WEBP_PRESET_DEFAULT, 75.f, WEBP_ENCODER_ABI_VERSION);
    }
    int configPreset(WebPConfig *config, WebPPreset preset, float quality) const
    {
        return configInitInternal(config, preset, quality, WEBP_ENCODER_ABI_VERSION);
    }
    // Clears the whole struct, so it has to come before any field of picture is set.
    int pictureInit(WebPPicture *picture) const { return pictureInitInternal(picture, WEBP_ENCODER_ABI_VERSION); }
    // WebPDataClear: frees what libwebpmux assembled.
    void dataClear(WebPData *data) const
    {
        // WebPData holds its bytes as const, while WebPFree takes a plain pointer. The memory came
        // from libwebp's allocator, so it goes back through the same library.
        freeMemory(const_cast<uint8_t *>(data->bytes));
        // Resets the pointer and size, so a second dataClear frees null, which does nothing.
        WebPDataInit(data);
    }

    // decltype takes the signature from the header without calling or linking the function, so a
    // mismatched call fails to compile.
    decltype(&::WebPGetFeaturesInternal) getFeaturesInternal = nullptr;
    decltype(&::WebPInitDecoderConfigInternal) initDecoderConfigInternal = nullptr;
    decltype(&::WebPDecode) decode = nullptr;
    decltype(&::WebPFreeDecBuffer) freeDecBuffer = nullptr;

    decltype(&::WebPConfigInitInternal) configInitInternal = nullptr;
    decltype(&::WebPConfigLosslessPreset) configLosslessPreset = nullptr;
    decltype(&::WebPPictureInitInternal) pictureInitInternal = nullptr;
    decltype(&::WebPPictureImportRGB) pictureImportRGB = nullptr;
    decltype(&::WebPPictureImportRGBA) pictureImportRGBA = nullptr;
    decltype(&::WebPPictureFree) pictureFree = nullptr;
    decltype(&::WebPMemoryWriterInit) memoryWriterInit = nullptr;
    decltype(&::WebPMemoryWriterClear) memoryWriterClear = nullptr;
    decltype(&::WebPMemoryWrite) memoryWrite = nullptr;
    decltype(&::WebPEncode) encode = nullptr;
    decltype(&::WebPFree) freeMemory = nullptr;

private:
    // The constructor is private, so loadOnce, as a friend, can make the instance.
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    WebpLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
