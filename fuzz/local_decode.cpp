// SPDX-License-Identifier: GPL-3.0-or-later
// The local decode path: any bytes through the header check and, when it passes, the decoder
// of the type it names. Every input ends in pixels of the announced size or a typed failure;
// nothing aborts, overruns or leaks. The EXIF reader and writer get whatever EXIF came out.
#include "ExifSubset.h"
#include "ImageHeader.h"
#include "LocalDecoder.h"
#include "LocalFailure.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Small enough for the fuzzer's memory limit, large enough for any seed.
constexpr qint64 PixelLimit = 4'000'000;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const ImageHeader header = ImageHeader::read(bytes, PixelLimit);
        check(header.width > 0 && header.height > 0 && qint64(header.width) * header.height <= PixelLimit);
        if (header.format == ImageHeader::Format::WebP && header.animated)
            return 0;
        const Decoded decoded = LocalDecoder::decode(bytes, header);
        check(decoded.raster.width() == header.width && decoded.raster.height() == header.height);
        check(decoded.orientation >= 1 && decoded.orientation <= 8);
        const QByteArray kept = ExifSubset::subset(decoded.exif, {true, true, true, true});
        // What we write we can read back, orientation and all.
        check(kept.isEmpty() || ExifSubset::orientation(kept) == decoded.orientation);
    } catch (const LocalError &error) {
        check(error.kind() != LocalFailure::None);
    }
    // The EXIF reader on raw bytes too: the fuzzer reaches its corners faster this way.
    ExifSubset::subset(bytes, {true, true, true, true});
    return 0;
}
