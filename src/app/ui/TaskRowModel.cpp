#include "TaskRowModel.h"

TaskRowModel::TaskRowModel(TaskListModel *tasks, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_tasks(tasks)
{
    setSourceModel(tasks);
}

QVariant TaskRowModel::data(const QModelIndex &index, int role) const
{
    if (role != StatusTextRole && role != StatusColorRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return {};
    const TinyImageInfoItemViewModel &item = *m_tasks->at(source.row());
    return role == StatusTextRole ? QVariant(statusText(item)) : QVariant(statusColor(item));
}

QHash<int, QByteArray> TaskRowModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(StatusTextRole, "statusText");
    names.insert(StatusColorRole, "statusColor");
    return names;
}

QString TaskRowModel::statusText(const TinyImageInfoItemViewModel &item)
{
    if (!item.started)
        return QStringLiteral("Processing");
    switch (item.status) {
    case TinyImageInfoStatus::uploading:
        if (item.retry > 0)
            return QStringLiteral("uploading, retry %1 of %2").arg(item.retry).arg(item.retries);
        break;
    case TinyImageInfoStatus::downloading:
        if (item.retry > 0)
            return QStringLiteral("downloading, retry %1 of %2").arg(item.retry).arg(item.retries);
        if (!item.progressKnown)
            break;
        if (item.total <= 0) {
            // Length not announced: a percentage would be meaningless, show what arrived.
            return QStringLiteral("downloading ") + QString::number(double(item.received) / 1024.0, 'f', 2)
                + QStringLiteral("KB");
        }
        return QStringLiteral("downloading ")
            + QString::number(double(item.received) * 100.0 / double(item.total), 'f', 2) + QStringLiteral("%");
    case TinyImageInfoStatus::skipped:
        return QStringLiteral("Already compressed");
    case TinyImageInfoStatus::success:
        if (item.imageInfo && item.imageInfo->input && item.imageInfo->output) {
            // The leading "-" is a fixed mark, not the number's sign.
            return QStringLiteral("-") + QString::number(item.savedKB, 'f', 2) + QStringLiteral("K(")
                + QString::number(item.savedPercent().value_or(0.0), 'f', 1) + QStringLiteral("%)");
        }
        break;
    case TinyImageInfoStatus::uploadFail:
    case TinyImageInfoStatus::downloadFail:
    case TinyImageInfoStatus::cancelled:
        break;
    }
    return statusName(item.status);
}

QColor TaskRowModel::statusColor(const TinyImageInfoItemViewModel &item)
{
    switch (item.status) {
    case TinyImageInfoStatus::uploadFail:
    case TinyImageInfoStatus::downloadFail:
        return QColor::fromRgba(red);
    case TinyImageInfoStatus::success:
    case TinyImageInfoStatus::skipped:
        return QColor::fromRgba(greenAccent);
    case TinyImageInfoStatus::uploading:
    case TinyImageInfoStatus::downloading:
    case TinyImageInfoStatus::cancelled:
        break;
    }
    return QColor::fromRgba(grey);
}
