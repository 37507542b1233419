// SPDX-License-Identifier: GPL-3.0-or-later
#include "Butteraugli.h"

#include "CodecLibrary.h"
#include "JxlLibrary.h"
#include "LocalFailure.h"

#include <algorithm>
#include <memory>

namespace {

// butteraugli_main's display brightness, so that bench/local's figures are the engine's.
constexpr float IntensityTarget = 80;

PerceptualDistance measure(const JxlLibrary &jxl, const Raster &a, const Raster &b)
{
    const auto destroyApi = [&jxl](JxlButteraugliApi *p) { jxl.apiDestroy(p); };
    std::unique_ptr<JxlButteraugliApi, decltype(destroyApi)> api(jxl.apiCreate(nullptr), destroyApi);
    if (!api)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjxl could not start its Butteraugli"));
    jxl.apiSetIntensityTarget(api.get(), IntensityTarget);
    const JxlPixelFormat format{uint32_t(a.channels()), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::size_t size = std::size_t(a.height()) * a.stride();
    const auto destroyResult = [&jxl](JxlButteraugliResult *p) { jxl.resultDestroy(p); };
    std::unique_ptr<JxlButteraugliResult, decltype(destroyResult)> result(
        jxl.compute(api.get(), uint32_t(a.width()), uint32_t(a.height()), &format, a.data(), size, &format, b.data(), size),
        destroyResult);
    if (!result)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjxl's Butteraugli refused the pictures"));
    return {jxl.resultGetDistance(result.get(), Butteraugli::PNorm), jxl.resultGetMaxDistance(result.get())};
}

// Without the alpha channel: what the picture shows over a background of that grey.
Raster over(const Raster &raster, uint8_t back)
{
    return raster.flattened(back, back, back);
}

} // namespace

PerceptualDistance Butteraugli::compare(const Raster &original, const Raster &distorted)
{
    if (original.width() != distorted.width() || original.height() != distorted.height())
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("pictures of different sizes cannot be compared"));
    if (original.isEmpty())
        return {};
    // A decoder may leave out an alpha channel that carries nothing, or add one.
    if (original.channels() != distorted.channels()) {
        if (original.channels() < 3 || distorted.channels() < 3)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("grey and colour pictures cannot be compared"));
        return original.hasAlpha() ? compare(original, distorted.withAlpha()) : compare(original.withAlpha(), distorted);
    }
    const JxlLibrary &jxl = codecLibrary<JxlLibrary>();
    if (!original.hasAlpha())
        return measure(jxl, original, distorted);
    if (original.alphaIsOpaque() && distorted.alphaIsOpaque())
        return measure(jxl, over(original, 0), over(distorted, 0));
    const PerceptualDistance white = measure(jxl, over(original, 255), over(distorted, 255));
    const PerceptualDistance black = measure(jxl, over(original, 0), over(distorted, 0));
    return {std::max(white.norm, black.norm), std::max(white.max, black.max)};
}
