// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskRowModel.h"

#include "ByteSize.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The status's own name, as a person reads it.
QString statusWords(TinyImageInfoStatus status)
{
    // A free function has no tr(), so each text names the context "TaskRowModel" itself; that
    // keeps it in the same translation group as the class's own texts.
    switch (status) {
    case TinyImageInfoStatus::uploading:
        return QCoreApplication::translate("TaskRowModel", "uploading");
    case TinyImageInfoStatus::uploadFail:
        return QCoreApplication::translate("TaskRowModel", "uploadFail");
    case TinyImageInfoStatus::downloading:
        return QCoreApplication::translate("TaskRowModel", "downloading");
    case TinyImageInfoStatus::downloadFail:
        return QCoreApplication::translate("TaskRowModel", "downloadFail");
    case TinyImageInfoStatus::success:
        return QCoreApplication::translate("TaskRowModel", "success");
    case TinyImageInfoStatus::skipped:
        return QCoreApplication::translate("TaskRowModel", "skipped");
    case TinyImageInfoStatus::cancelled:
        return QCoreApplication::translate("TaskRowModel", "cancelled");
    case TinyImageInfoStatus::compressing:
        return QCoreApplication::translate("TaskRowModel", "Compressing on this computer");
    case TinyImageInfoStatus::compressFail:
        return QCoreApplication::translate("TaskRowModel", "Failed on this computer");
    }
    // A status without a case above still gets a text, the name from statusName.
    return statusName(status);
}

} // namespace

// Holds the list in two ways: as the proxy's source, and as the typed pointer that data() needs to
// call at(). Ownership is not taken, so the list must stay alive while rows are read.
TaskRowModel::TaskRowModel(TaskListModel *tasks, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_tasks(tasks)
{
    setSourceModel(tasks);
}

// The roles added here are worked out from the item on each read and nothing is cached; other
// roles go straight to the proxied list.
QVariant TaskRowModel::data(const QModelIndex &index, int role) const
{
    if (role != StatusTextRole && role != StatusColorRole && role != DetailTextRole && role != AccessibleTextRole
        && role != CanRetryRole && role != QualityTextRole)
        return QIdentityProxyModel::data(index, role);
    // An invalid index maps to an invalid source index, so at() is not reached with row -1.
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return {};
    const TinyImageInfoItemViewModel &item = *m_tasks->at(source.row());
    if (role == DetailTextRole)
        return detailText(item);
    if (role == AccessibleTextRole)
        return accessibleText(item);
    if (role == CanRetryRole)
        return item.retryCanHelp();
    if (role == QualityTextRole)
        return qualityText(item);
    // The filter at the top leaves just the two status roles at this point. A new role needs an
    // entry in that filter and a branch of its own above, or it would be answered with the colour.
    return role == StatusTextRole ? QVariant(statusText(item)) : QVariant(statusColor(item));
}

QHash<int, QByteArray> TaskRowModel::roleNames() const
{
    // Starting from the base keeps the source's names, so a delegate can bind to those and to the
    // ones added here. The strings are what QML binds to, so renaming one breaks its users.
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(StatusTextRole, "statusText");
    names.insert(StatusColorRole, "statusColor");
    names.insert(DetailTextRole, "detailText");
    names.insert(AccessibleTextRole, "accessibleText");
    names.insert(CanRetryRole, "canRetry");
    names.insert(QualityTextRole, "qualityText");
    return names;
}

QString TaskRowModel::statusText(const TinyImageInfoItemViewModel &item)
{
    // Tested before the status, so whatever status a waiting item carries is not shown.
    if (!item.started)
        return tr("Processing");
    // A case that returns has a text of its own; one that breaks falls through to the plain words
    // of statusWords.
    switch (item.status) {
    case TinyImageInfoStatus::uploading:
        if (item.retry > 0)
            return tr("uploading, retry %1 of %2").arg(item.retry).arg(item.retries);
        break;
    case TinyImageInfoStatus::downloading:
        // A retry takes precedence over progress: during one, the row shows the attempt and no
        // percentage.
        if (item.retry > 0)
            return tr("downloading, retry %1 of %2").arg(item.retry).arg(item.retries);
        if (!item.progressKnown)
            break;
        // Also keeps a zero total out of the division below. With 1536 bytes received the text is
        // "downloading 1.50KB".
        if (item.total <= 0) {
            // Length not announced: a percentage would be meaningless, show what arrived.
            return tr("downloading %1KB").arg(QString::number(double(item.received) / 1024.0, 'f', 2));
        }
        // The conversion to double comes before the multiplication, so nothing overflows or is cut
        // to whole numbers: 256 of 1024 bytes gives "downloading 25.00%".
        return tr("downloading %1%").arg(QString::number(double(item.received) * 100.0 / double(item.total), 'f', 2));
    case TinyImageInfoStatus::skipped:
        return tr("Already compressed");
    case TinyImageInfoStatus::success:
        // Both sizes are needed for the figures; without them a success shows its plain word. An
        // unknown percentage is written as 0.0.
        if (item.imageInfo && item.imageInfo->input && item.imageInfo->output) {
            // The leading "-" is a fixed mark, not the number's sign.
            return QStringLiteral("-") + QString::number(item.savedKB, 'f', 2) + QStringLiteral("K(")
                + QString::number(item.savedPercent().value_or(0.0), 'f', 1) + QStringLiteral("%)");
        }
        break;
    case TinyImageInfoStatus::uploadFail:
    case TinyImageInfoStatus::downloadFail:
    case TinyImageInfoStatus::compressFail:
    case TinyImageInfoStatus::cancelled:
    case TinyImageInfoStatus::compressing:
        break;
    }
    return statusWords(item.status);
}

// Goes by the status alone and ignores whether the item has started. A cancelled task stays grey
// like a running one, since red is kept for failures.
QColor TaskRowModel::statusColor(const TinyImageInfoItemViewModel &item)
{
    switch (item.status) {
    case TinyImageInfoStatus::uploadFail:
    case TinyImageInfoStatus::downloadFail:
    case TinyImageInfoStatus::compressFail:
        return QColor::fromRgba(red);
    case TinyImageInfoStatus::success:
    case TinyImageInfoStatus::skipped:
        return QColor::fromRgba(greenAccent);
    case TinyImageInfoStatus::uploading:
    case TinyImageInfoStatus::downloading:
    case TinyImageInfoStatus::compressing:
    case TinyImageInfoStatus::cancelled:
        break;
    }
    return QColor::fromRgba(grey);
}

// A level of 70 that matches no preset, with a distance of 0.72, reads "Quality 70, Butteraugli
// 0.72"; QLocale writes the decimal mark the user's way. Without a distance, a lossless quality
// keeps its bare name, as the name already says that every pixel is kept.
QString TaskRowModel::qualityWords(const Quality &quality, std::optional<double> distance)
{
    QString name = tr("Quality %1").arg(quality.level());
    if (const std::optional<Quality::Preset> preset = quality.preset()) {
        switch (*preset) {
        case Quality::Preset::Smallest:
            name = tr("Smallest");
            break;
        case Quality::Preset::Balanced:
            name = tr("Balanced");
            break;
        case Quality::Preset::High:
            name = tr("High");
            break;
        case Quality::Preset::Lossless:
            name = tr("Lossless");
            break;
        }
    }
    // No distance: the output keeps every pixel (a palette of all the colours, a lossless
    // encoding, the JPEG's own coefficients).
    if (!distance)
        return quality.isLossless() ? name : tr("%1, every pixel kept").arg(name);
    //: Butteraugli is the name of the perceptual measure; lower is closer to the original.
    return tr("%1, Butteraugli %2").arg(name, QLocale().toString(*distance, 'f', 2));
}

// Speaks only for an output that this computer encoded for this task; a kept original or a copy
// has no such encoding to describe.
QString TaskRowModel::qualityText(const TinyImageInfoItemViewModel &item)
{
    // The quality asked for, and how far the output came from the original by the measure.
    if (item.status != TinyImageInfoStatus::success || item.engine != QLatin1String("local") || item.keptOriginal
        || !item.copiedFrom.isEmpty())
        return {};
    return qualityWords(item.options.quality, item.distance);
}

// Collects the parts in a fixed order (engine, quality, note, options) and joins those that apply,
// so a missing part leaves no stray separator.
QString TaskRowModel::detailText(const TinyImageInfoItemViewModel &item)
{
    if (item.status != TinyImageInfoStatus::success)
        return {};
    // A copy is described by this text alone; engine, note and options are left out.
    if (!item.copiedFrom.isEmpty())
        return tr("Copied from an earlier output");
    QStringList parts;
    // Which engine made it, so outputs of the two can be told apart.
    if (item.engine == QLatin1String("local")) {
        parts << tr("This computer");
        // Status, engine and copies are already settled here, so only keptOriginal can make
        // qualityText empty.
        if (const QString quality = qualityText(item); !quality.isEmpty())
            parts << quality;
    }
    else if (!item.engine.isEmpty())
        parts << tr("TinyPNG");
    // A note takes the place of the kept-original text, so the two do not appear together.
    if (!item.note.isEmpty())
        parts << item.note;
    else if (item.keptOriginal)
        parts << tr("already as small as it gets");
    // The output's dimensions are added only to described options, so a task without options shows
    // none, even when they are known.
    if (item.options.any()) {
        QString text = item.options.describe();
        if (item.outputWidth && item.outputHeight)
            text += QStringLiteral(" → %1 × %2").arg(*item.outputWidth).arg(*item.outputHeight);
        parts << text;
    }
    return parts.join(QStringLiteral(" · "));
}

namespace {

QString spokenRetry(const TinyImageInfoItemViewModel &item)
{
    // The text brings its own leading comma, so callers append it without checking whether there
    // was a retry.
    return item.retry > 0 ? QCoreApplication::translate("TaskRowModel", ", retry %1 of %2").arg(item.retry).arg(item.retries) : QString();
}

QString spokenReason(const TinyImageInfoItemViewModel &item)
{
    // Brings its own colon, so a failure without a reason ends cleanly after the status words.
    return item.failureReason.isEmpty() ? QString() : QStringLiteral(": ") + item.failureReason;
}

} // namespace

QString TaskRowModel::accessibleText(const TinyImageInfoItemViewModel &item)
{
    QString text = item.fileName + QStringLiteral(", ");
    // As in statusText, waiting is decided before the status is looked at.
    if (!item.started)
        return text + tr("waiting");
    switch (item.status) {
    case TinyImageInfoStatus::uploading:
        return text + tr("uploading") + spokenRetry(item);
    case TinyImageInfoStatus::compressing:
        return text + tr("compressing on this computer");
    case TinyImageInfoStatus::downloading:
        text += tr("downloading") + spokenRetry(item);
        // Progress is spoken only on a first attempt that has reported some; otherwise the
        // sentence ends here.
        if (item.retry > 0 || !item.progressKnown)
            return text;
        if (item.total <= 0)
            return text + tr(", %1 received").arg(ByteSize::text(item.received));
        // Rounded to a whole number, which is shorter to listen to: 1 of 3 bytes is "33 percent".
        return text + tr(", %1 percent").arg(qRound(double(item.received) * 100.0 / double(item.total)));
    // The braces give percent a scope of its own; without them the later case labels would jump
    // past its initialisation, which C++ forbids.
    case TinyImageInfoStatus::success: {
        text += tr("compressed");
        if (!item.imageInfo || !item.imageInfo->input || !item.imageInfo->output)
            return text;
        const int percent = qRound(item.savedPercent().value_or(0.0));
        // The words carry the direction, so both signs are turned: savedKB of -2.5 with -5 percent
        // is passed on as 2560 bytes and "5 percent".
        if (item.savedKB < 0)
            return text + tr(", larger by %1, %2 percent").arg(ByteSize::text(-qRound64(item.savedKB * 1024.0))).arg(-percent);
        // savedKB counts units of 1024 bytes, and the formatter is given bytes: 2.5 becomes 2560.
        return text + tr(", saved %1, %2 percent").arg(ByteSize::text(qRound64(item.savedKB * 1024.0))).arg(percent);
    }
    case TinyImageInfoStatus::skipped:
        return text + tr("already compressed");
    case TinyImageInfoStatus::uploadFail:
        return text + tr("upload failed") + spokenReason(item);
    case TinyImageInfoStatus::compressFail:
        return text + tr("failed on this computer") + spokenReason(item);
    case TinyImageInfoStatus::downloadFail:
        return text + tr("download failed") + spokenReason(item);
    case TinyImageInfoStatus::cancelled:
        return text + tr("stopped");
    }
    return text + statusWords(item.status);
}
