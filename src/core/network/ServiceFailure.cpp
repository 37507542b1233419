// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceFailure.h"

QString ServiceFailure::reason() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::KeyRefused:
        return QStringLiteral("API key refused");
    case Kind::MonthlyLimit:
        return QStringLiteral("Monthly limit reached");
    case Kind::Rejected:
        if (status == 415)
            return QStringLiteral("Not a supported image");
        if (!detail.isEmpty())
            return QStringLiteral("Refused by the service (%1): %2").arg(status).arg(detail);
        return QStringLiteral("Refused by the service (%1)").arg(status);
    case Kind::ServiceError:
        return attempts > 1 ? QStringLiteral("Service error %1 after %2 tries").arg(status).arg(attempts)
                            : QStringLiteral("Service error %1").arg(status);
    case Kind::Network:
        return QStringLiteral("No connection: ") + detail;
    case Kind::BadAnswer:
        return QStringLiteral("Unreadable answer from the service: ") + detail;
    case Kind::WriteFailed:
        return detail;
    case Kind::CutOff:
        return QStringLiteral("Download cut off");
    case Kind::Cancelled:
        return QStringLiteral("Stopped");
    case Kind::Unusable:
        return detail;
    case Kind::NoImage:
        return noImageReason();
    }
    return detail;
}

QString ServiceFailure::noImageReason() const
{
    switch (image) {
    case ImageFault::None:
        break;
    case ImageFault::NotWhole:
        return QStringLiteral("The service sent no image: status %1").arg(status);
    case ImageFault::Empty:
        return QStringLiteral("The service sent no image: 0 bytes");
    case ImageFault::WrongType:
        return detail.isEmpty() ? QStringLiteral("The service sent no image: no Content-Type")
                                : QStringLiteral("The service sent no image: ") + detail;
    case ImageFault::Short:
        return QStringLiteral("The service sent %1 of %2 bytes").arg(bytes).arg(expectedBytes);
    case ImageFault::Long:
        return QStringLiteral("The service sent %1 bytes, not the %2 it announced").arg(bytes).arg(expectedBytes);
    case ImageFault::WrongSignature:
        return QStringLiteral("The service sent no image: the bytes are not %1").arg(formatName(detail));
    }
    return QStringLiteral("The service sent no image");
}

QString ServiceFailure::formatName(const QString &type)
{
    if (type == QLatin1String("image/png"))
        return QStringLiteral("a PNG");
    if (type == QLatin1String("image/jpeg"))
        return QStringLiteral("a JPEG");
    if (type == QLatin1String("image/webp"))
        return QStringLiteral("a WebP");
    if (type == QLatin1String("image/avif"))
        return QStringLiteral("an AVIF");
    return QStringLiteral("a ") + type;
}
