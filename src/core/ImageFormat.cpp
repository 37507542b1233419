// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFormat.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Holds the table of picture formats and the lookups over it, by id, media type, path ending or
// leading bytes. Each row carries its own sniffer, and the sniffers compare through a helper that
// checks the length first, so short or empty input simply does not match. Lookups walk the table
// in order and hand out pointers or references into it, which stay valid for the whole run and are
// not the caller's to free.
bool startsWith(QByteArrayView bytes, qsizetype at, QByteArrayView expected)
{
    return bytes.size() >= at + expected.size() && bytes.sliced(at, expected.size()) == expected;
}

// The caller must make sure four bytes are there. The cast to unsigned keeps a byte of 0x80 or
// more from spreading its sign over the higher bits.
quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

bool isPng(QByteArrayView head)
{
    return startsWith(head, 0, "\x89PNG\r\n\x1a\n");
}

bool isJpeg(QByteArrayView head)
{
    return startsWith(head, 0, "\xff\xd8\xff");
}

// Bytes 4 to 7 hold the RIFF size, which differs from file to file, so they are not compared.
bool isWebp(QByteArrayView head)
{
    return startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP");
}

// An ISO-BMFF file opens with its ftyp box: size, "ftyp", the major brand, a minor version,
// then compatible brands. AVIF names "avif" (a still) or "avis" (a sequence) among them.
bool isAvif(QByteArrayView head)
{
    // Twelve bytes cover the size, the type and the major brand, which makes the size read below
    // valid.
    if (!startsWith(head, 4, "ftyp") || head.size() < 12)
        return false;
    // The search ends with the box or with the bytes at hand, whichever comes first, so data after
    // the box is not taken for a brand.
    const qsizetype boxEnd = qMin<qsizetype>(head.size(), qsizetype(bigEndian32(head, 0)));
    auto avifBrand = [&](qsizetype at) {
        return at + 4 <= boxEnd && (startsWith(head, at, "avif") || startsWith(head, at, "avis"));
    };
    if (avifBrand(8))
        return true;
    // Starts at 16 because bytes 12 to 15 are the minor version. A box of 28 bytes has brands at
    // 16, 20 and 24.
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4) {
        if (avifBrand(at))
            return true;
    }
    return false;
}

// The table's spans only point at these arrays, so they need to live as long as the table does.
constexpr const char *PngEndings[] = {"png"};
constexpr const char *JpegEndings[] = {"jpg", "jpeg"};
constexpr const char *WebpEndings[] = {"webp"};
constexpr const char *AvifEndings[] = {"avif"};

// AVIF is made (the service converts to it, this computer encodes it) but not taken in: the
// local codecs do not read it, and folders are not searched for it.
// id, key, name, media type, endings, with its article, transparency, sniffer,
// service {input, output}, this computer {input, output}
constexpr ImageFormat Formats[] = {
    {ImageFormat::Id::Png, "png", "PNG", "image/png", PngEndings, QT_TRANSLATE_NOOP("ServiceFailure", "a PNG"),
     true, isPng, {true, true}, {true, true}},
    {ImageFormat::Id::Jpeg, "jpeg", "JPEG", "image/jpeg", JpegEndings, QT_TRANSLATE_NOOP("ServiceFailure", "a JPEG"),
     false, isJpeg, {true, true}, {true, true}},
    {ImageFormat::Id::WebP, "webp", "WebP", "image/webp", WebpEndings, QT_TRANSLATE_NOOP("ServiceFailure", "a WebP"),
     true, isWebp, {true, true}, {true, true}},
    {ImageFormat::Id::Avif, "avif", "AVIF", "image/avif", AvifEndings, QT_TRANSLATE_NOOP("ServiceFailure", "an AVIF"),
     true, isAvif, {false, true}, {false, true}},
};

} // namespace

bool ImageFormat::hasEnding(QStringView ending) const
{
    return std::any_of(endings.begin(), endings.end(), [ending](const char *own) {
        return ending.compare(QLatin1String(own), Qt::CaseInsensitive) == 0;
    });
}

std::span<const ImageFormat> ImageFormat::all()
{
    return Formats;
}

// Every Id needs a row in the table: reaching the end of the loop is undefined behaviour, not an
// error the caller can catch.
const ImageFormat &ImageFormat::of(Id id)
{
    for (const ImageFormat &format : Formats) {
        if (format.id == id)
            return format;
    }
    Q_UNREACHABLE();
}

const ImageFormat *ImageFormat::byMediaType(QStringView type)
{
    const qsizetype semicolon = type.indexOf(QLatin1Char(';'));
    // Parameters are cut off first: "image/PNG; charset=x" leaves "image/PNG". Without a semicolon
    // the whole text is compared.
    const QStringView bare = (semicolon < 0 ? type : type.first(semicolon)).trimmed();
    for (const ImageFormat &format : Formats) {
        if (bare.compare(QLatin1String(format.mediaType), Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

const ImageFormat *ImageFormat::byPath(QStringView path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    // Only on Windows does a backslash separate folders; elsewhere it can be part of a file name.
    slash = std::max(slash, path.lastIndexOf(QLatin1Char('\\')));
#endif
    // Without a slash the index is -1, so the whole path is the name. Cutting the folders off
    // first keeps the dot in "a.png/b" from counting.
    const QStringView name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return nullptr;
    const QStringView ending = name.mid(dot + 1);
    for (const ImageFormat &format : Formats) {
        if (format.hasEnding(ending))
            return &format;
    }
    return nullptr;
}

const ImageFormat *ImageFormat::sniffed(QByteArrayView head)
{
    for (const ImageFormat &format : Formats) {
        if (format.sniff(head))
            return &format;
    }
    return nullptr;
}

QStringList ImageFormat::inputEndings()
{
    QStringList endings;
    for (const ImageFormat &format : Formats) {
        // With the table as it stands this leaves out AVIF and gives png, jpg, jpeg, webp.
        if (format.isInput()) {
            for (const char *ending : format.endings)
                endings << QLatin1String(ending);
        }
    }
    return endings;
}
