// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadCheck.h"

#include "ImageFormat.h"

// Judges a finished download by status, emptiness, type, length and first bytes, in that order,
// and reports the first mismatch. Expected types are normalised once here and the received one in
// check(), both through mediaType(), so case and parameters do not matter.
DownloadCheck::DownloadCheck(QStringList types, std::optional<qint64> size)
    : m_types(std::move(types))
    , m_size(size)
{
    for (QString &type : m_types)
        type = mediaType(type.toUtf8());
}

QString DownloadCheck::mediaType(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView type = semicolon < 0 ? contentType : contentType.first(semicolon);
    return QString::fromLatin1(type.trimmed()).toLower();
}

ServiceFailure DownloadCheck::check(int status, QByteArrayView contentType, qint64 written, QByteArrayView head) const
{
    ServiceFailure failure;
    failure.kind = ServiceFailure::Kind::NoImage;
    failure.status = status;
    failure.bytes = written;
    // With no announced size this is 0, which only the length check would use.
    failure.expectedBytes = m_size.value_or(0);
    if (status != 200) {
        failure.image = ServiceFailure::ImageFault::NotWhole;
        return failure;
    }
    // Comes before the length check, so an announced size of 0 still fails as Empty.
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
    if (m_size && written != *m_size) {
        failure.image = written < *m_size ? ServiceFailure::ImageFault::Short : ServiceFailure::ImageFault::Long;
        return failure;
    }
    // The signature must fit the type received, not just any expected one: PNG bytes sent as
    // image/jpeg fail.
    const ImageFormat *sniffed = ImageFormat::sniffed(head);
    if (!sniffed || QLatin1String(sniffed->mediaType) != type) {
        failure.image = ServiceFailure::ImageFault::WrongSignature;
        failure.detail = type;
        return failure;
    }
    return {};
}
