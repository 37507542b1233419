// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TinyImageInfoItemViewModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

// The observable list of every task added in this window. It only grows; a refresh of one
// task tells the views about that task's row alone, at most once a frame however often the
// task changes in between.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        FileNameRole = Qt::UserRole + 1,
        FilePathRole,
        StatusRole,
        SavedKBRole,
        FailureReasonRole,
        OutputPathRole,
        LastRole = OutputPathRole, // views that add roles start after it
    };
    Q_ENUM(Role)

    using Item = std::shared_ptr<TinyImageInfoItemViewModel>;

    explicit TaskListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends all items in one operation.
    void append(const std::vector<Item> &items);
    // Notifies the views that this item changed, within one frame.
    void refresh(const TinyImageInfoItemViewModel *item);
    // Removes the rows of tasks that have ended.
    void removeEnded();
    // Sends the pending notifications now.
    void flush();

    // A frame at 60 Hz.
    static constexpr int FrameMs = 16;

    int size() const { return int(m_items.size()); }
    const Item &at(int row) const { return m_items.at(size_t(row)); }

private:
    std::vector<Item> m_items;
    QHash<const TinyImageInfoItemViewModel *, int> m_rows;
    QSet<int> m_dirtyRows;
    QTimer m_frame;
};
