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
    }
    return detail;
}
