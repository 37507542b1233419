// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderWatchFeed.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

// The watched folders as the settings sheet lists them: each folder, where its outputs go and
// how its watch stands, with the ways to add one and to stop watching one.
class WatchedFolderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        FolderRole = Qt::UserRole + 1,
        PlacementTextRole,
        StateRole, // "starting", "watching", "missing" or "failed"
        StateTextRole,
    };

    explicit WatchedFolderModel(FolderWatchFeed &feed, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    // Watches the chosen folder with the output placement set now. Resolves to the words of
    // a toast: what happened, or why it was not watched (none once the model is gone).
    QCoro::Task<QString> watch(const QUrl &folder);
    // The same, for QML.
    Q_INVOKABLE QCoro::QmlTask watchFolder(const QUrl &folder);
    Q_INVOKABLE void stopWatching(int row);

    // What a toast says after an attempt to watch folder.
    static QString addedText(FolderWatchFeed::AddResult result, const QString &folder);
    // Where a watched folder's outputs go, in words.
    static QString placementText(const FolderWatchFeed::Entry &entry);
    static QString stateText(const FolderWatchFeed::Entry &entry);

signals:
    void countChanged();

private:
    FolderWatchFeed &m_feed;
};
