#include "TaskListModel.h"

TaskListModel::TaskListModel(QObject *parent)
    : QAbstractListModel(parent)
{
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
    case StatusTextRole:
        return item.statusText;
    case StatusColorRole:
        return item.statusColor;
    case StatusRole:
        return statusName(item.status);
    case SavedKBRole:
        return item.savedKB;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return {
        {FileNameRole, "fileName"},
        {FilePathRole, "filePath"},
        {StatusTextRole, "statusText"},
        {StatusColorRole, "statusColor"},
        {StatusRole, "status"},
        {SavedKBRole, "savedKB"},
    };
}

void TaskListModel::append(const std::vector<Item> &items)
{
    if (items.empty())
        return;
    const int first = size();
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const Item &item : items) {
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
    const QModelIndex changed = index(*it);
    emit dataChanged(changed, changed);
}
