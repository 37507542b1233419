// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskRowModel.h"

#include "ByteSize.h"

TaskRowModel::TaskRowModel(TaskListModel *tasks, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_tasks(tasks)
{
    // Must be the same model as m_tasks: data() maps an index to a source row and then looks that
    // row up in m_tasks.
    setSourceModel(tasks);
}

QVariant TaskRowModel::data(const QModelIndex &index, int role) const
{
    // Only the four roles made here are handled below; the rest go straight to the source model.
    if (role != StatusTextRole && role != StatusColorRole && role != DetailTextRole && role != AccessibleTextRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // An index that maps to no source row gives an empty value, before its row is used for the
    // lookup.
    if (!source.isValid())
        return {};
    const TinyImageInfoItemViewModel &item = *m_tasks->at(source.row());
    if (role == DetailTextRole)
        return detailText(item);
    if (role == AccessibleTextRole)
        return accessibleText(item);
    // Both sides are wrapped because a QString and a QColor have no common type for the
    // conditional.
    return role == StatusTextRole ? QVariant(statusText(item)) : QVariant(statusColor(item));
}

QHash<int, QByteArray> TaskRowModel::roleNames() const
{
    // Starts from the source's names, so delegates can use its roles next to the four added here.
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(StatusTextRole, "statusText");
    names.insert(StatusColorRole, "statusColor");
    names.insert(DetailTextRole, "detailText");
    names.insert(AccessibleTextRole, "accessibleText");
    return names;
}

QString TaskRowModel::statusText(const TinyImageInfoItemViewModel &item)
{
    // Asked before the status, which says nothing useful for a row whose work has not begun.
    if (!item.started)
        return QStringLiteral("Processing");
    switch (item.status) {
    case TinyImageInfoStatus::uploading:
        if (item.retry > 0)
            return QStringLiteral("uploading, retry %1 of %2").arg(item.retry).arg(item.retries);
        break;
    case TinyImageInfoStatus::downloading:
        // A retry is shown in place of progress, whether or not the progress is known.
        if (item.retry > 0)
            return QStringLiteral("downloading, retry %1 of %2").arg(item.retry).arg(item.retries);
        if (!item.progressKnown)
            break;
        // Also keeps the division below from a total of 0. 1536 bytes received show as
        // "downloading 1.50KB"; 512 of 2048 show as "downloading 25.00%".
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
        // Without both sizes there is no saving to show, and the plain status name is used. With
        // them, 12.5 KB saved at 40 percent reads "-12.50K(40.0%)".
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
    // Reached by the cases that break: those with nothing to add to the status's own name.
    return statusName(item.status);
}

QColor TaskRowModel::statusColor(const TinyImageInfoItemViewModel &item)
{
    // `started` is not looked at, so a waiting row takes the colour of the status it holds.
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

QString TaskRowModel::detailText(const TinyImageInfoItemViewModel &item)
{
    if (item.status != TinyImageInfoStatus::success)
        return {};
    // Stands alone: engine, note and options are left out for a copied output.
    if (!item.copiedFrom.isEmpty())
        return QStringLiteral("Copied from an earlier output");
    QStringList parts;
    // Which engine made it, so outputs of the two can be told apart.
    if (item.engine == QLatin1String("local"))
        parts << tr("This computer");
    else if (!item.engine.isEmpty())
        parts << tr("TinyPNG");
    // A note takes the place of the kept-original words; the two are never shown together.
    if (!item.note.isEmpty())
        parts << item.note;
    else if (item.keptOriginal)
        parts << tr("already as small as it gets");
    if (item.options.any()) {
        QString text = item.options.describe();
        // The size is added only when both sides are known, and only behind a description of
        // options.
        if (item.outputWidth && item.outputHeight)
            text += QStringLiteral(" → %1 × %2").arg(*item.outputWidth).arg(*item.outputHeight);
        parts << text;
    }
    // Only parts that exist were added, so there is no stray separator; with none the text is
    // empty.
    return parts.join(QStringLiteral(" · "));
}

namespace {

QString spokenRetry(const TinyImageInfoItemViewModel &item)
{
    return item.retry > 0 ? QStringLiteral(", retry %1 of %2").arg(item.retry).arg(item.retries) : QString();
}

QString spokenReason(const TinyImageInfoItemViewModel &item)
{
    return item.failureReason.isEmpty() ? QString() : QStringLiteral(": ") + item.failureReason;
}

} // namespace

QString TaskRowModel::accessibleText(const TinyImageInfoItemViewModel &item)
{
    // The file name leads, so each row is told apart from its first words.
    QString text = item.fileName + QStringLiteral(", ");
    if (!item.started)
        return text + QStringLiteral("waiting");
    switch (item.status) {
    case TinyImageInfoStatus::uploading:
        return text + QStringLiteral("uploading") + spokenRetry(item);
    case TinyImageInfoStatus::downloading:
        text += QStringLiteral("downloading") + spokenRetry(item);
        // As in statusText(), a retry leaves the progress out.
        if (item.retry > 0 || !item.progressKnown)
            return text;
        if (item.total <= 0)
            return text + QStringLiteral(", ") + ByteSize::text(item.received) + QStringLiteral(" received");
        // Rounded to a whole number, which is shorter to hear: 1 of 3 bytes reads "33 percent",
        // where the visible text has 33.33%.
        return text + QStringLiteral(", %1 percent").arg(qRound(double(item.received) * 100.0 / double(item.total)));
    case TinyImageInfoStatus::success: {
        text += QStringLiteral("compressed");
        if (!item.imageInfo || !item.imageInfo->input || !item.imageInfo->output)
            return text;
        const int percent = qRound(item.savedPercent().value_or(0.0));
        // The words carry the sign, so both numbers are negated here: -2 KB at -10 percent is read
        // as larger by 2048 bytes, in ByteSize's wording, and 10 percent.
        if (item.savedKB < 0)
            return text + QStringLiteral(", larger by ") + ByteSize::text(-qRound64(item.savedKB * 1024.0))
                + QStringLiteral(", %1 percent").arg(-percent);
        return text + QStringLiteral(", saved ") + ByteSize::text(qRound64(item.savedKB * 1024.0)) + QStringLiteral(", %1 percent").arg(percent);
    }
    case TinyImageInfoStatus::skipped:
        return text + QStringLiteral("already compressed");
    case TinyImageInfoStatus::uploadFail:
        return text + QStringLiteral("upload failed") + spokenReason(item);
    case TinyImageInfoStatus::downloadFail:
        return text + QStringLiteral("download failed") + spokenReason(item);
    case TinyImageInfoStatus::cancelled:
        return text + QStringLiteral("stopped");
    }
    // Every case above returns, so only a status without a case of its own gets here.
    return text + statusName(item.status);
}
