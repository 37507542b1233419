// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata parsers on any bytes: the EXIF subset (read as TIFF, and as a PNG's eXIf) and
// the PNG texts an output may keep. Each stays within its budget whatever the bytes claim:
// the memory live at any moment of the call is bounded by the input's size plus a constant,
// never by what the entries or chunks announce.
#include "ExifSubset.h"
#include "PngDecoder.h"

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Live bytes allocated since the call began, and their peak.
bool counting = false;
std::int64_t live = 0;
std::int64_t peak = 0;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whatever the input, what is written back reads the same and is no larger than the budget.
void checkSubset(const QByteArray &tiff)
{
    const QByteArray kept = ExifSubset::subset(tiff, {true, true, true, true});
    // The values, their entries (12 bytes each, padded to even lengths) and three directories.
    check(kept.size() <= ExifSubset::MaxBytes + ExifSubset::MaxEntries * 14 + 64);
    const int orientation = ExifSubset::orientation(tiff);
    check(orientation >= 1 && orientation <= 8);
    check(kept.isEmpty() || ExifSubset::orientation(kept) == orientation);
    check(ExifSubset::subset(kept, {true, true, true, true}).size() <= kept.size());
}

} // namespace

extern "C" void mallocHook(const volatile void *, std::size_t size)
{
    if (!counting)
        return;
    live += std::int64_t(size);
    peak = std::max(peak, live);
}

extern "C" void freeHook(const volatile void *pointer)
{
    if (counting && pointer)
        live -= std::int64_t(__sanitizer_get_allocated_size(const_cast<const void *>(pointer)));
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    live = peak = 0;
    counting = true;

    checkSubset(bytes);
    checkSubset(ExifSubset::withoutPrefix(bytes));
    const QByteArray exif = PngDecoder::exifOf(bytes);
    check(exif.size() <= bytes.size());
    checkSubset(exif);
    const auto texts = PngDecoder::textsOf(bytes);
    check(int(texts.size()) <= PngDecoder::MaxTexts);
    for (const auto &[keyword, text] : texts) {
        check(!keyword.isEmpty() && keyword.size() <= 79);
        // Latin-1 turned UTF-8 takes at most two bytes a character.
        check(text.size() <= 2 * PngDecoder::MaxTextBytes);
    }

    counting = false;
    // Copies of the input (the EXIF taken out of it) and the budgets' worth, with room for
    // the containers' growth: a thousand entries naming the same bytes would be far beyond.
    check(peak <= 3 * std::int64_t(size) + 4 * 1024 * 1024);
    return 0;
}
