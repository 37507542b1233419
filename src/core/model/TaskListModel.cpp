// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskListModel.h"

#include <algorithm>

// Shows shared task items to views as rows and gathers their change notices. A refresh finds the
// item's row by its pointer, marks it dirty and starts a single-shot timer; flush then announces
// each dirty row once. The row map must agree with the item list, so append extends both and
// removeEnded rebuilds the map.
TaskListModel::TaskListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(FrameMs);
    connect(&m_frame, &QTimer::timeout, this, &TaskListModel::flush);
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : size();
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TinyImageInfoItemViewModel &item = *m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return item.fileName;
    case FilePathRole:
        return item.file;
    case StatusRole:
        return statusName(item.status);
    case SavedKBRole:
        return item.savedKB;
    case FailureReasonRole:
        return item.failureReason;
    case OutputPathRole:
        return item.outputPath;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return {
        {FileNameRole, "fileName"},
        {FilePathRole, "filePath"},
        {StatusRole, "status"},
        {SavedKBRole, "savedKB"},
        {FailureReasonRole, "failureReason"},
        {OutputPathRole, "outputPath"},
    };
}

void TaskListModel::append(const std::vector<Item> &items)
{
    if (items.empty())
        return;
    const int first = size();
    // The last row is inclusive: 3 items added to 5 rows are rows 5 to 7.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const Item &item : items) {
        // Before the push, size() is the row this item is about to take.
        m_rows.insert(item.get(), size());
        m_items.push_back(item);
    }
    endInsertRows();
}

void TaskListModel::refresh(const TinyImageInfoItemViewModel *item)
{
    const auto it = m_rows.constFind(item);
    if (it == m_rows.constEnd())
        return;
    m_dirtyRows.insert(*it);
    // A running timer is not restarted, or steady refreshes could put the notice off for ever.
    if (!m_frame.isActive())
        m_frame.start();
}

void TaskListModel::flush()
{
    m_frame.stop();
    QList<int> rows(m_dirtyRows.cbegin(), m_dirtyRows.cend());
    // Emptied before the signals, so a refresh made by a receiver is kept for the next frame.
    m_dirtyRows.clear();
    std::sort(rows.begin(), rows.end());
    for (const int row : std::as_const(rows)) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    }
}

void TaskListModel::removeEnded()
{
    // The dirty rows are numbers, which would point at other tasks once rows are removed.
    flush();
    // From the end, one run of neighbouring rows at a time.
    int row = size() - 1;
    // With rows ended, running, ended, ended, rows 2 to 3 go first, row 1 stays, then row 0 goes.
    // Working from the end keeps the numbers of the rows still to be checked valid.
    while (row >= 0) {
        if (!hasEnded(m_items[size_t(row)]->status)) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && hasEnded(m_items[size_t(row - 1)]->status))
            --row;
        beginRemoveRows({}, row, last);
        m_items.erase(m_items.begin() + row, m_items.begin() + last + 1);
        endRemoveRows();
        --row;
    }
    m_rows.clear();
    for (int i = 0; i < size(); ++i)
        m_rows.insert(m_items[size_t(i)].get(), i);
}
