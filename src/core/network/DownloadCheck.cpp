// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadCheck.h"

namespace {

// The size test comes first because sliced() must not reach past the end; a head that is too short
// simply does not match.
bool startsWith(QByteArrayView bytes, qsizetype at, QByteArrayView expected)
{
    return bytes.size() >= at + expected.size() && bytes.sliced(at, expected.size()) == expected;
}

// Reads four bytes, most significant first: 00 00 00 20 gives 32. The caller must make sure that
// at + 4 bytes exist.
quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// An ISO-BMFF file opens with its ftyp box: size, "ftyp", the major brand, a minor version,
// then compatible brands. AVIF names "avif" (a still) or "avis" (a sequence) among them.
bool isAvif(QByteArrayView head)
{
    if (!startsWith(head, 4, "ftyp") || head.size() < 12)
        return false;
    // Brands are read only within the box and within the bytes at hand. With a box size of 32 and
    // a 64-byte head, the major brand is at 8 and the compatible ones at 16, 20, 24 and 28; the
    // minor version at 12 is skipped.
    const qsizetype boxEnd = qMin<qsizetype>(head.size(), qsizetype(bigEndian32(head, 0)));
    auto avifBrand = [&](qsizetype at) {
        return at + 4 <= boxEnd && (startsWith(head, at, "avif") || startsWith(head, at, "avis"));
    };
    if (avifBrand(8))
        return true;
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4) {
        if (avifBrand(at))
            return true;
    }
    return false;
}

} // namespace

DownloadCheck::DownloadCheck(QStringList types, std::optional<qint64> size)
    : m_types(std::move(types))
    , m_size(size)
{
    // Expected types get the same normal form as the answer's Content-Type, so check() can compare
    // them as plain strings.
    for (QString &type : m_types)
        type = mediaType(type.toUtf8());
}

QString DownloadCheck::mediaType(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView type = semicolon < 0 ? contentType : contentType.first(semicolon);
    return QString::fromLatin1(type.trimmed()).toLower();
}

QString DownloadCheck::signatureType(QByteArrayView head)
{
    if (startsWith(head, 0, "\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (startsWith(head, 0, "\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    // RIFF is a general container: bytes 4 to 7 hold its length, and only the form name at 8 tells
    // a WebP from other RIFF files.
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))
        return QStringLiteral("image/webp");
    if (isAvif(head))
        return QStringLiteral("image/avif");
    return {};
}

// The tests run from the broadest fault to the narrowest and the first hit decides, so an empty
// answer is Empty even if its type is wrong too.
ServiceFailure DownloadCheck::check(int status, QByteArrayView contentType, qint64 written, QByteArrayView head) const
{
    ServiceFailure failure;
    failure.kind = ServiceFailure::Kind::NoImage;
    failure.status = status;
    failure.bytes = written;
    failure.expectedBytes = m_size.value_or(0);
    if (status != 200) {
        failure.image = ServiceFailure::ImageFault::NotWhole;
        return failure;
    }
    if (written == 0) {
        failure.image = ServiceFailure::ImageFault::Empty;
        return failure;
    }
    // An error page is the commonest stand-in for an image: said by its type before its length.
    const QString type = mediaType(contentType);
    if (!m_types.contains(type)) {
        failure.image = ServiceFailure::ImageFault::WrongType;
        failure.detail = type;
        return failure;
    }
    // With 1200 bytes announced, 1000 are Short and 1300 are Long; without an announced size the
    // test is skipped.
    if (m_size && written != *m_size) {
        failure.image = written < *m_size ? ServiceFailure::ImageFault::Short : ServiceFailure::ImageFault::Long;
        return failure;
    }
    // The signature must fit the type that came, not just one of the expected ones: JPEG bytes
    // sent as image/png fail even where both are allowed. A type signatureType() does not know can
    // never pass.
    if (signatureType(head) != type) {
        failure.image = ServiceFailure::ImageFault::WrongSignature;
        failure.detail = type;
        return failure;
    }
    return {};
}
