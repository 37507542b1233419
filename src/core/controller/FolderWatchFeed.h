// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputPlacement.h"
#include "WatchedFolder.h"
#include "WatchThread.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <memory>

class TinyImageInfoController;

// The window's watched folders: the only writer of their list in the preference file; each
// folder watched (off this thread, by a WatchThread) from start() or from when it is added,
// and its new and changed pictures given to the controller as tasks placed as the folder
// says. Our own outputs are noted as written, so they are not told back. A told file that
// would only end skipped (compressed before to where its folder puts it, or one of our
// outputs: the index decides, as for any task) makes no row: after a restart the first scan
// tells every file in the folder again.
class FolderWatchFeed : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Starting, // being scanned
        Watching,
        Missing,  // gone; watched for, and taken up again when it is made
        Failed,   // cannot be watched (problem says why)
    };
    struct Entry
    {
        WatchedFolder saved;
        // Where its outputs go, the saved entry's empty parts taken from the settings.
        OutputPlacement placement;
        QString outputFolder; // the folder the placement names, when not beside the originals
        State state = State::Starting;
        QString problem;
    };
    enum class AddResult { Added, AlreadyWatched, NotAFolder, NoOutputFolder, SettingsUnavailable };

    explicit FolderWatchFeed(TinyImageInfoController &controller, QObject *parent = nullptr);
    ~FolderWatchFeed() override;

    // Reads the saved list and watches every folder in it; once.
    QCoro::Task<> start();
    // Saves folder with the output placement set now (mode, suffix, output folder) and watches
    // it at once.
    QCoro::Task<AddResult> add(QString folder);
    // Stops watching the folder at row and takes it off the saved list.
    void remove(int row);

    const QList<Entry> &entries() const { return m_entries; }

signals:
    // The list changed: a folder added or removed.
    void entriesChanged();
    // The state of the folder at row changed.
    void entryChanged(int row);

private:
    QCoro::Task<> load();
    // The entry with its placement made whole from the settings; throws SettingsError.
    QCoro::Task<Entry> resolve(WatchedFolder saved);
    void watch(const Entry &entry);
    void save();
    int rowOf(const QString &folder) const;
    void setState(const QString &folder, State state, const QString &problem = {});
    void filesReady(const QString &folder, const QStringList &files);
    // One piece of a folder's news, its files checked against the index before they are listed.
    struct Told
    {
        QString folder;
        QStringList files;
        QStringList notDone; // in the order told
        bool checked = false;
    };
    QCoro::Task<> check(std::shared_ptr<Told> told, OutputPlacement placement);
    // Lists the news checked so far, in the order it came.
    void listChecked();

    TinyImageInfoController &m_controller;
    WatchThread m_thread;
    QList<Entry> m_entries;
    std::deque<std::shared_ptr<Told>> m_told;
    bool m_loaded = false;
    bool m_loading = false;
};
