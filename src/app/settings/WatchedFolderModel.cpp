// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchedFolderModel.h"

#include <QDir>
#include <QPointer>

namespace {

// Presents the feed's entries as a read-only list and keeps no copy: row n is the feed's entry n,
// looked up at each data() call. Adding and removing are handed to the feed, whose entriesChanged
// and entryChanged signals tell the views to look again. An attempt to add runs as a coroutine
// that ends in a toast's words, so a caller gets text rather than a result code.
QString stateName(FolderWatchFeed::State state)
{
    switch (state) {
    case FolderWatchFeed::State::Starting:
        return QStringLiteral("starting");
    case FolderWatchFeed::State::Watching:
        return QStringLiteral("watching");
    case FolderWatchFeed::State::Missing:
        return QStringLiteral("missing");
    case FolderWatchFeed::State::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// A free coroutine taking its arguments by value, so the path and the guarded pointer live in its
// frame across the wait. A member coroutine would hold a bare this, which may be gone when add()
// answers.
QCoro::Task<QString> addFolder(QPointer<WatchedFolderModel> model, FolderWatchFeed *feed, QString path)
{
    const FolderWatchFeed::AddResult result = co_await feed->add(path);
    // The model can be destroyed during the wait; the empty string is what watchFolder() turns
    // into an invalid value.
    if (!model)
        co_return QString();
    co_return WatchedFolderModel::addedText(result, path);
}

} // namespace

WatchedFolderModel::WatchedFolderModel(FolderWatchFeed &feed, QObject *parent)
    : QAbstractListModel(parent)
    , m_feed(feed)
{
    connect(&m_feed, &FolderWatchFeed::entriesChanged, this, [this] {
        // The signal does not say which rows came or went, so the whole list is reset.
        beginResetModel();
        endResetModel();
        // A reset does not notify bindings on the count property; they need its own signal.
        emit countChanged();
    });
    connect(&m_feed, &FolderWatchFeed::entryChanged, this, [this](int row) {
        // Only the state roles are announced, so a changed folder or placement has to arrive
        // through entriesChanged to be shown.
        emit dataChanged(index(row), index(row), {StateRole, StateTextRole});
    });
}

int WatchedFolderModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children: a valid parent must give 0, or the same list would appear again
    // beneath each row.
    return parent.isValid() ? 0 : int(m_feed.entries().size());
}

QVariant WatchedFolderModel::data(const QModelIndex &index, int role) const
{
    // Keeps at() below within bounds: with two entries, an index for row 2 gets an invalid value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderWatchFeed::Entry &entry = m_feed.entries().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FolderRole:
        return QDir::toNativeSeparators(entry.saved.folder);
    case PlacementTextRole:
        return placementText(entry);
    case StateRole:
        return stateName(entry.state);
    case StateTextRole:
        return stateText(entry);
    }
    return {};
}

QHash<int, QByteArray> WatchedFolderModel::roleNames() const
{
    return {{FolderRole, "folder"},
            {PlacementTextRole, "placementText"},
            {StateRole, "state"},
            {StateTextRole, "stateText"}};
}

QCoro::Task<QString> WatchedFolderModel::watch(const QUrl &folder)
{
    // A refusal still has to be a task. The words are passed as a parameter, since a capture would
    // die with the temporary lambda while a parameter is kept in the coroutine's frame.
    if (!folder.isLocalFile())
        return [](QString words) -> QCoro::Task<QString> { co_return words; }(tr("Only local folders can be watched"));
    return addFolder(QPointer<WatchedFolderModel>(this), &m_feed, folder.toLocalFile());
}

QCoro::QmlTask WatchedFolderModel::watchFolder(const QUrl &folder)
{
    return [](QCoro::Task<QString> watching) -> QCoro::Task<QVariant> {
        const QString words = co_await std::move(watching);
        // Having no words becomes an invalid QVariant, which QML sees as undefined rather than as
        // an empty text.
        co_return words.isEmpty() ? QVariant() : QVariant(words);
    }(watch(folder));
}

QString WatchedFolderModel::addedText(FolderWatchFeed::AddResult result, const QString &folder)
{
    using Result = FolderWatchFeed::AddResult;
    const QString name = QDir::toNativeSeparators(folder);
    switch (result) {
    case Result::Added:
        return tr("Watching %1").arg(name);
    case Result::AlreadyWatched:
        return tr("%1 is watched already").arg(name);
    case Result::NotAFolder:
        return tr("%1 is not a folder").arg(name);
    case Result::NoOutputFolder:
        return tr("Please choose your output path");
    case Result::SettingsUnavailable:
        return tr("The settings cannot be read");
    }
    return {};
}

void WatchedFolderModel::stopWatching(int row)
{
    // Row numbers are the feed's own, so the view's row needs no translation.
    m_feed.remove(row);
}

QString WatchedFolderModel::placementText(const FolderWatchFeed::Entry &entry)
{
    const QString output = QDir::toNativeSeparators(entry.outputFolder);
    switch (entry.placement.mode) {
    case OutputPlacement::Mode::OutputFolder:
        return tr("Outputs to %1").arg(output);
    case OutputPlacement::Mode::KeepSubfolders:
        return tr("Outputs to %1, keeping sub-folders").arg(output);
    case OutputPlacement::Mode::NextToOriginal:
        // This mode and the next have no use for the output folder; here the suffix tells the
        // outputs from the originals.
        return tr("Outputs next to the originals, named with %1").arg(entry.placement.suffix);
    case OutputPlacement::Mode::ReplaceOriginals:
        return tr("Replaces the originals (they go to the Trash)");
    }
    return {};
}

QString WatchedFolderModel::stateText(const FolderWatchFeed::Entry &entry)
{
    switch (entry.state) {
    case FolderWatchFeed::State::Starting:
        return tr("Looking through the folder…");
    case FolderWatchFeed::State::Watching:
        return tr("Watching");
    case FolderWatchFeed::State::Missing:
        return tr("Folder missing: watching resumes when it is back");
    case FolderWatchFeed::State::Failed:
        return tr("Cannot watch: %1").arg(entry.problem);
    }
    return {};
}
