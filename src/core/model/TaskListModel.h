#pragma once

#include "TinyImageInfoItemViewModel.h"

#include <QAbstractListModel>
#include <QHash>

#include <memory>
#include <vector>

// The observable list of every task added in this window. It only grows; a refresh of one
// task tells the views about that task's row alone.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        FileNameRole = Qt::UserRole + 1,
        FilePathRole,
        StatusTextRole,
        StatusColorRole,
        StatusRole,
        SavedKBRole,
    };
    Q_ENUM(Role)

    using Item = std::shared_ptr<TinyImageInfoItemViewModel>;

    explicit TaskListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends all items in one operation.
    void append(const std::vector<Item> &items);
    // Notifies the views that this item changed.
    void refresh(const TinyImageInfoItemViewModel *item);

    int size() const { return int(m_items.size()); }
    const Item &at(int row) const { return m_items.at(size_t(row)); }

private:
    std::vector<Item> m_items;
    QHash<const TinyImageInfoItemViewModel *, int> m_rows;
};
