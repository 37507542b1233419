#include "TinyImageInfoStatus.h"

QString statusName(TinyImageInfoStatus status)
{
    switch (status) {
    case TinyImageInfoStatus::uploading:
        return QStringLiteral("uploading");
    case TinyImageInfoStatus::uploadFail:
        return QStringLiteral("uploadFail");
    case TinyImageInfoStatus::downloading:
        return QStringLiteral("downloading");
    case TinyImageInfoStatus::downloadFail:
        return QStringLiteral("downloadFail");
    case TinyImageInfoStatus::success:
        return QStringLiteral("success");
    }
    return {};
}
