// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatchFeed.h"

#include "Console.h"
#include "SettingStore.h"
#include "TinyImageInfoController.h"

#include <QFileInfo>
#include <QPointer>

// Keeps the list of watched folders, hands each to m_thread, and turns the files it reports into
// controller tasks. start() merges the saved list with folders added meanwhile; add() resolves a
// folder's output placement before listing it. News from the thread names a folder, not a row,
// because rows shift on removal, so its handlers look the row up again. Reported files pass
// through filesReady(), check() and listChecked(). Coroutines that change the list or the queue
// after a wait first ask a QPointer whether the feed still exists.
FolderWatchFeed::FolderWatchFeed(TinyImageInfoController &controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    connect(&m_thread, &WatchThread::watching, this, [this](const QString &folder) { setState(folder, State::Watching); });
    connect(&m_thread, &WatchThread::watchFailed, this,
            [this](const QString &folder, const QString &why) { setState(folder, State::Failed, why); });
    connect(&m_thread, &WatchThread::folderLost, this, [this](const QString &folder) { setState(folder, State::Missing); });
    connect(&m_thread, &WatchThread::folderBack, this, [this](const QString &folder) { setState(folder, State::Watching); });
    connect(&m_thread, &WatchThread::filesReady, this, &FolderWatchFeed::filesReady);
    // Our own output landing in a watched folder is no news.
    connect(&m_controller, &TinyImageInfoController::taskFinished, this, [this](const TaskOutcome &outcome) {
        if (!outcome.output.isEmpty() && !m_entries.isEmpty())
            m_thread.noteWritten(outcome.output);
    });
}

FolderWatchFeed::~FolderWatchFeed() = default;

QCoro::Task<> FolderWatchFeed::start()
{
    co_await load();
}

QCoro::Task<> FolderWatchFeed::load()
{
    // Both start() and an early add() come here; m_loading covers the waits below, so a second
    // call cannot merge the list twice.
    if (m_loaded || m_loading)
        co_return;
    m_loading = true;
    QPointer<FolderWatchFeed> self(this);
    QList<WatchedFolder> saved;
    QList<Entry> resolved;
    try {
        saved = co_await m_controller.settings().value(Settings::watchedFolders);
        for (const WatchedFolder &folder : std::as_const(saved)) {
            Entry entry = co_await resolve(folder);
            resolved << entry;
        }
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("watched folders unavailable: ") + QString::fromUtf8(e.what()));
        resolved.clear();
    }
    if (!self)
        co_return;
    m_loading = false;
    m_loaded = true;
    // Folders added while the list was read come after the saved ones.
    const QList<Entry> added = m_entries;
    m_entries.clear();
    // Two saved spellings can resolve to the same key; the first one keeps the row.
    for (const Entry &entry : std::as_const(resolved)) {
        if (rowOf(entry.saved.folder) < 0)
            m_entries << entry;
    }
    // Saved A, B and added B, C give A, B, C: for a folder in both, the saved entry wins.
    for (const Entry &entry : added) {
        if (rowOf(entry.saved.folder) < 0)
            m_entries << entry;
    }
    emit entriesChanged();
    // Only the saved folders: add() already started watching its own.
    for (const Entry &entry : std::as_const(resolved))
        watch(entry);
    if (!added.isEmpty())
        save();
}

QCoro::Task<FolderWatchFeed::Entry> FolderWatchFeed::resolve(WatchedFolder saved)
{
    Entry entry;
    entry.saved = saved;
    // rowOf() compares exact strings, so the entry holds the key form of the path, the same form
    // add() looks up.
    entry.saved.folder = WatchThread::folderKey(saved.folder);
    const OutputPlacement stored = co_await OutputPlacement::stored(m_controller.settings());
    const std::optional<QString> savePath = co_await m_controller.settings().getSavePath();
    entry.placement = saved.placement(stored, savePath);
    entry.outputFolder = entry.placement.folder.value_or(QString());
    co_return entry;
}

QCoro::Task<FolderWatchFeed::AddResult> FolderWatchFeed::add(QString folder)
{
    const QString key = WatchThread::folderKey(folder);
    if (!QFileInfo(key).isDir())
        co_return AddResult::NotAFolder;
    QPointer<FolderWatchFeed> self(this);
    Entry entry;
    try {
        // Saved whole: a later change of the settings does not move this folder's outputs.
        WatchedFolder saved;
        saved.folder = key;
        entry = co_await resolve(saved);
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("cannot watch, settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return AddResult::SettingsUnavailable;
    }
    if (!self)
        co_return AddResult::SettingsUnavailable;
    // A placement away from the originals needs a folder; with none named, the outputs would have
    // nowhere to go.
    if (!entry.placement.besideOriginal() && entry.outputFolder.isEmpty())
        co_return AddResult::NoOutputFolder;
    entry.saved.outputMode = OutputPlacement::modeName(entry.placement.mode);
    entry.saved.outputSuffix = entry.placement.suffix;
    entry.saved.outputFolder = entry.outputFolder;
    // Looked up after the last wait, as another add() of the same folder may have finished during
    // it. Nothing suspends between here and the append, so a folder gets one row.
    if (rowOf(key) >= 0)
        co_return AddResult::AlreadyWatched;
    m_entries << entry;
    emit entriesChanged();
    watch(entry);
    // Writing now, with the saved list still unread, would replace it with just the folders added
    // so far.
    if (m_loaded)
        save();
    else
        load(); // saves the whole list once it is read
    co_return AddResult::Added;
}

void FolderWatchFeed::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // Taken off the list before the thread is told, so news of it still on its way finds no row
    // and is dropped.
    const Entry entry = m_entries.takeAt(row);
    m_thread.unwatch(entry.saved.folder);
    emit entriesChanged();
    save();
}

void FolderWatchFeed::watch(const Entry &entry)
{
    const QString &folder = entry.saved.folder;
    QString skippedSuffix;
    // The slash in the test below keeps the match to real subfolders: for /pics, /pics/out is
    // excluded but /pics2/out is not.
    QStringList excluded;
    // The index would skip our outputs anyway; these spare reading them again. An output
    // folder is left out only below the watched folder: the watched folder itself holds the
    // pictures too.
    if (entry.placement.mode == OutputPlacement::Mode::NextToOriginal)
        skippedSuffix = entry.placement.suffix;
    else if (!entry.placement.besideOriginal() && entry.outputFolder.startsWith(folder + QLatin1Char('/')))
        excluded << entry.outputFolder;
    m_thread.watch(folder, skippedSuffix, excluded);
}

void FolderWatchFeed::save()
{
    // Only the saved part of each entry is written; state and problem start afresh with the next
    // run.
    QList<WatchedFolder> list;
    for (const Entry &entry : std::as_const(m_entries))
        list << entry.saved;
    m_controller.settings().set(Settings::watchedFolders, list);
}

int FolderWatchFeed::rowOf(const QString &folder) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).saved.folder == folder)
            return row;
    }
    return -1;
}

void FolderWatchFeed::setState(const QString &folder, State state, const QString &problem)
{
    const int row = rowOf(folder);
    if (row < 0)
        return;
    Entry &entry = m_entries[row];
    // Repeated news of the same state stays silent, but a new reason for the same failure still
    // goes out.
    if (entry.state == state && entry.problem == problem)
        return;
    entry.state = state;
    // Callers without a problem pass an empty one, which clears the text of an earlier failure.
    entry.problem = problem;
    emit entryChanged(row);
}

void FolderWatchFeed::filesReady(const QString &folder, const QStringList &files)
{
    // A folder stopped meanwhile: its last news is not taken.
    const int row = rowOf(folder);
    if (row < 0 || files.isEmpty())
        return;
    // Shared by the queue, which keeps its place in the order, and by check(), which fills it in.
    auto told = std::make_shared<Told>();
    told->folder = folder;
    told->files = files;
    m_told.push_back(told);
    check(told, m_entries.at(row).placement);
}

// The placement comes by value: the row it was read from may move or go while the checks wait.
QCoro::Task<> FolderWatchFeed::check(std::shared_ptr<Told> told, OutputPlacement placement)
{
    QPointer<FolderWatchFeed> self(this);
    // All started at once: the reads share the file pool, the look-ups the index's worker.
    std::vector<QCoro::Task<bool>> checks;
    checks.reserve(size_t(told->files.size()));
    for (const QString &file : std::as_const(told->files))
        checks.push_back(m_controller.alreadyDone(file, told->folder, placement));
    // Awaited in the order told, not in the order they finish, so notDone keeps that order.
    for (qsizetype i = 0; i < told->files.size(); ++i) {
        const bool done = co_await checks[size_t(i)];
        if (!done)
            told->notDone << told->files.at(i);
    }
    if (!self)
        co_return;
    told->checked = true;
    listChecked();
}

void FolderWatchFeed::listChecked()
{
    // Stops at the first unchecked piece. If the second finishes first, nothing is listed yet;
    // once the first is checked, one pass lists both.
    while (!m_told.empty() && m_told.front()->checked) {
        const std::shared_ptr<Told> told = m_told.front();
        m_told.pop_front();
        // The folder may have been removed during the check; its files are then dropped.
        const int row = rowOf(told->folder);
        if (row < 0 || told->notDone.isEmpty())
            continue;
        // One root for each file, at the same index: three files give the folder three times.
        QStringList roots;
        roots.reserve(told->notDone.size());
        for (qsizetype i = 0; i < told->notDone.size(); ++i)
            roots << told->folder;
        m_controller.refreshWithInputs(told->notDone, roots, m_entries.at(row).placement);
    }
}
