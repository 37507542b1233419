// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TaskListModel.h"

#include <QColor>
#include <QIdentityProxyModel>
#include <QtQml/qqmlregistration.h>

// The task list as the rows show it: the core's roles plus the status line's words and colour.
class TaskRowModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller")
public:
    enum Role {
        StatusTextRole = TaskListModel::LastRole + 1,
        StatusColorRole,
        DetailTextRole,
        AccessibleTextRole,
        CanRetryRole, // whether Retry can make it end otherwise
        QualityTextRole,
    };

    static constexpr QRgb red = 0xFFF44336;
    static constexpr QRgb grey = 0xFF9E9E9E;
    static constexpr QRgb greenAccent = 0xFF69F0AE;

    explicit TaskRowModel(TaskListModel *tasks, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Processing", "uploading, retry 1 of 3", "downloading 25.00%", "Compressing on this
    // computer", "-146.48K(75.0%)", ...
    static QString statusText(const TinyImageInfoItemViewModel &item);
    static QColor statusColor(const TinyImageInfoItemViewModel &item);
    // What shaped the output and what came out: "WebP · fit 800×600 → 800 × 533"; empty for a
    // plain compression.
    static QString detailText(const TinyImageInfoItemViewModel &item);
    // "Balanced, Butteraugli 0.72": the quality asked of an output made here and its distance.
    static QString qualityWords(const Quality &quality, std::optional<double> distance);
    // The same for a finished task whose output was made here; empty otherwise.
    static QString qualityText(const TinyImageInfoItemViewModel &item);
    // The row as one sentence for screen readers, in words rather than the status line's
    // marks: "photo.png, compressed, saved 143 KB, 72 percent".
    static QString accessibleText(const TinyImageInfoItemViewModel &item);

private:
    TaskListModel *m_tasks;
};
