/*
 * Takes files and folders from QML, checks names given by the user, and hands the accepted paths
 * to refreshWithInputs. Folder walks run on a worker thread through collectInOrder; tickets then
 * put their results back into the order in which they were given. The base class's settings checks
 * are wrapped so that QML gets a value or null, and the stored parallel transfers setting is
 * applied at start and after each write.
 */
#include "QmlTaskController.h"

#include "Console.h"
#include "InputCollector.h"
#include "SettingStore.h"
#include "Toaster.h"

#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// Takes the task by value, so the coroutine's frame owns it while suspended. Only a SettingsError
// becomes null.
QCoro::Task<QVariant> settingCheck(QCoro::Task<bool> check)
{
    try {
        co_return QVariant(co_await std::move(check));
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        // A QVariant holding nullptr reaches QML as null; an empty QVariant would arrive as
        // undefined.
        co_return QVariant::fromValue(nullptr);
    }
}

// A file given by name: its lower-cased path ends with an image ending (no dot needed).
bool hasImageEnding(const QString &path)
{
    static const QStringList endings{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                                     QStringLiteral("png")};
    const QString lower = path.toLower();
    return std::any_of(endings.begin(), endings.end(), [&](const QString &e) { return lower.endsWith(e); });
}

// Each argument on its own, so a missing one keeps its place: it goes on like any file given
// by name, and its task reports the failed read.
InputCollector::Result collectInOrder(const QStringList &paths)
{
    InputCollector::Result all;
    for (const QString &path : paths) {
        const InputCollector::Result one = InputCollector::collect({path});
        if (!one.missing.isEmpty()) {
            all.files << path;
            // The empty root keeps both lists the same length and marks the path as given by name,
            // so addByName checks its ending.
            all.sourceRoots << QString();
            continue;
        }
        all.files << one.files;
        all.sourceRoots << one.sourceRoots;
        all.folderCount += one.folderCount;
        all.imagesFromFolders += one.imagesFromFolders;
    }
    return all;
}

} // namespace

QmlTaskController::QmlTaskController(QObject *parent)
    : TinyImageInfoController(parent)
{
    // Connected before the read starts, so a write that arrives while the read is pending is
    // noticed.
    connect(&SettingStore::instance(), &SettingStore::parallelTransfersChanged, this, [this](int count) {
        m_parallelTransfersWritten = true;
        applyParallelTransfers(count);
    });
    applyStoredParallelTransfers();
}

QCoro::Task<> QmlTaskController::applyStoredParallelTransfers()
{
    // The controller may be destroyed while the read is pending; the guard is then null and
    // nothing is applied.
    QPointer<QmlTaskController> self(this);
    std::optional<int> stored;
    try {
        stored = co_await SettingStore::instance().getParallelTransfers();
    } catch (const SettingsError &e) {
        // The controller keeps its default; the sheet can still set a new value.
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
    }
    if (self && stored && !self->m_parallelTransfersWritten)
        self->applyParallelTransfers(*stored);
}

void QmlTaskController::applyParallelTransfers(int count)
{
    // Compares the value held before and after, not count itself, so the signal goes out only when
    // the held value differs.
    const int before = parallelTransfers();
    setParallelTransfers(count);
    if (parallelTransfers() != before)
        emit parallelTransfersChanged();
}

QCoro::QmlTask QmlTaskController::checkHaveApiKey()
{
    return settingCheck(TinyImageInfoController::checkHaveApiKey());
}

QCoro::QmlTask QmlTaskController::checkHaveSavePath()
{
    return settingCheck(TinyImageInfoController::checkHaveSavePath());
}

QCoro::QmlTask QmlTaskController::createDirectory(const QString &path)
{
    return TinyImageInfoController::createDirectory(path).then([](std::optional<QString> folder) -> QVariant {
        return folder ? QVariant(*folder) : QVariant::fromValue(nullptr);
    });
}

void QmlTaskController::addPickedFiles(const QList<QUrl> &files)
{
    QStringList paths;
    for (const QUrl &url : files)
        paths << url.toLocalFile();
    // One empty root for each path, as addByName reads both lists by the same index. A URL that is
    // not a local file becomes an empty path and is turned down there.
    addByName(paths, QStringList(paths.size(), QString()));
}

void QmlTaskController::addByName(const QStringList &files, const QStringList &sourceRoots)
{
    QStringList accepted, roots;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        // A folder's images were chosen by the walk; only names given by the user are checked.
        if (!sourceRoots[i].isEmpty() || hasImageEnding(path)) {
            accepted << path;
            roots << sourceRoots[i];
            continue;
        }
        Toaster::instance().toastMessage(QStringLiteral("invalid image file"));
        Console::line(QStringLiteral("invalid image file : ") + path);
    }
    if (!accepted.isEmpty())
        refreshWithInputs(accepted, roots);
}

QCoro::QmlTask QmlTaskController::addInputs(const QList<QUrl> &inputs)
{
    QStringList paths;
    for (const QUrl &url : inputs)
        paths << url.toLocalFile();
    return addInputsInTurn(paths);
}

QCoro::Task<> QmlTaskController::addInputsInTurn(QStringList paths)
{
    // Taken before the first suspension, so tickets follow the order of the calls, however long
    // each walk lasts.
    const quint64 ticket = m_nextInputTicket++;
    QPointer<QmlTaskController> self(this);
    InputCollector::Result found = co_await QtConcurrent::run(collectInOrder, paths);
    if (!self)
        co_return;
    // A batch whose walk ended before an earlier one's waits here for its turn.
    self->m_walkedInputs.emplace(ticket, std::move(found));
    // If ticket 1 is walked before ticket 0, it is stored and the loop finds nothing for turn 0.
    // When ticket 0 arrives, the loop adds 0, then 1.
    for (auto next = self->m_walkedInputs.find(self->m_inputTurn); next != self->m_walkedInputs.end();
         next = self->m_walkedInputs.find(self->m_inputTurn)) {
        // The batch leaves the map and the turn moves on before addWalked runs, so the shared
        // state is already settled during that call.
        const InputCollector::Result batch = std::move(next->second);
        self->m_walkedInputs.erase(next);
        ++self->m_inputTurn;
        self->addWalked(batch);
    }
}

void QmlTaskController::addWalked(const InputCollector::Result &found)
{
    addByName(found.files, found.sourceRoots);
    // Inputs without a folder get no summary.
    if (found.folderCount > 0) {
        Toaster::instance().toastMessage(found.imagesFromFolders > 0
                                             ? InputCollector::summary(found.imagesFromFolders, found.folderCount)
                                             : noImagesText(found.folderCount));
    }
}

QString QmlTaskController::noImagesText(int folders)
{
    return folders == 1 ? QStringLiteral("No images found in this folder")
                        : QStringLiteral("No images found in these %1 folders").arg(folders);
}
