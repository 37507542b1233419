// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceFailure.h"

#include "ImageFormat.h"

#include <QCoreApplication>

// Turns the failure's data into one translated sentence. The kind picks the wording; NoImage goes
// on to a second choice by image fault, which for a wrong signature also needs the format's name.
// Each case reads only some of the fields, so whoever fills the record must set those its kind
// uses. WriteFailed and Unusable show detail unchanged, so it must already be fit for the user.
QString ServiceFailure::reason() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::KeyRefused:
        return QCoreApplication::translate("ServiceFailure", "API key refused");
    case Kind::MonthlyLimit:
        return QCoreApplication::translate("ServiceFailure", "Monthly limit reached");
    case Kind::Rejected:
        // HTTP 415 is Unsupported Media Type; it gets its own words even when the service sent a
        // message.
        if (status == 415)
            return QCoreApplication::translate("ServiceFailure", "Not a supported image");
        // The message goes in last, so a "%1" inside it is not taken for a placeholder.
        if (!detail.isEmpty())
            return QCoreApplication::translate("ServiceFailure", "Refused by the service (%1): %2").arg(status).arg(detail);
        return QCoreApplication::translate("ServiceFailure", "Refused by the service (%1)").arg(status);
    case Kind::ServiceError:
        // Status 503 after 3 attempts reads "Service error 503 after 3 tries"; a single attempt
        // leaves the count out.
        return attempts > 1 ? QCoreApplication::translate("ServiceFailure", "Service error %1 after %2 tries").arg(status).arg(attempts)
                            : QCoreApplication::translate("ServiceFailure", "Service error %1").arg(status);
    case Kind::Network:
        return QCoreApplication::translate("ServiceFailure", "No connection: %1").arg(detail);
    case Kind::BadAnswer:
        return QCoreApplication::translate("ServiceFailure", "Unreadable answer from the service: %1").arg(detail);
    case Kind::WriteFailed:
        return detail;
    case Kind::CutOff:
        return QCoreApplication::translate("ServiceFailure", "Download cut off");
    case Kind::Cancelled:
        return QCoreApplication::translate("ServiceFailure", "Stopped");
    case Kind::Unusable:
        return detail;
    case Kind::NoImage:
        return noImageReason();
    }
    // Only a kind outside the enumerators gets here.
    return detail;
}

QString ServiceFailure::noImageReason() const
{
    switch (image) {
    // NoImage without a fault set falls through to the general sentence at the end.
    case ImageFault::None:
        break;
    case ImageFault::NotWhole:
        return QCoreApplication::translate("ServiceFailure", "The service sent no image: status %1").arg(status);
    case ImageFault::Empty:
        return QCoreApplication::translate("ServiceFailure", "The service sent no image: 0 bytes");
    case ImageFault::WrongType:
        // An empty detail here means no Content-Type came, so the sentence says that rather than
        // ending in nothing.
        return detail.isEmpty() ? QCoreApplication::translate("ServiceFailure", "The service sent no image: no Content-Type")
                                : QCoreApplication::translate("ServiceFailure", "The service sent no image: %1").arg(detail);
    case ImageFault::Short:
        return QCoreApplication::translate("ServiceFailure", "The service sent %1 of %2 bytes").arg(bytes).arg(expectedBytes);
    case ImageFault::Long:
        return QCoreApplication::translate("ServiceFailure", "The service sent %1 bytes, not the %2 it announced").arg(bytes).arg(expectedBytes);
    case ImageFault::WrongSignature:
        return QCoreApplication::translate("ServiceFailure", "The service sent no image: the bytes are not %1").arg(formatName(detail));
    }
    return QCoreApplication::translate("ServiceFailure", "The service sent no image");
}

QString ServiceFailure::formatName(const QString &type)
{
    // The text is a variable, which Qt's string extraction cannot see here; it has to be marked
    // for translation where it is defined.
    if (const ImageFormat *format = ImageFormat::byMediaType(type))
        return QCoreApplication::translate("ServiceFailure", format->withArticle);
    // A type not found in the format table is shown as it stands.
    return QCoreApplication::translate("ServiceFailure", "a %1").arg(type);
}
