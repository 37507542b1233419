// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BatchProgress.h"
#include "InputCollector.h"
#include "FolderWatchFeed.h"
#include "ServiceFailure.h"
#include "TaskRowModel.h"
#include "WatchedFolderModel.h"
#include "TinyImageInfoController.h"

#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QUrl>

#include <map>

class BatchNotifier;
class LauncherEntry;

// The failure kinds, for QML to decide on (ServiceFailure.KeyRefused, ...).
namespace ServiceFailureForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ServiceFailure)
QML_NAMED_ELEMENT(ServiceFailure)
} // namespace ServiceFailureForeign

// The controller as the home screen sees it. It holds the window's controller, follows the
// stored parallel transfers setting (read once when created, then every write), turns the
// controller's waits into tasks that QML can `.then()`, and tells the desktop when a batch ends
// while the window is in the background.
class QmlTaskController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TinyImageInfoController)
    Q_PROPERTY(TaskRowModel *taskList READ taskList CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY taskCountChanged)
    Q_PROPERTY(double savedSize READ savedSize NOTIFY savedSizeChanged)
    Q_PROPERTY(qint64 compressionCount READ compressionCount NOTIFY compressionCountChanged)
    Q_PROPERTY(int runningTasks READ runningTasks NOTIFY runningTasksChanged)
    Q_PROPERTY(int failedTasks READ failedTasks NOTIFY failedTasksChanged)
    // Read-only here: changes go through the settings, which keep every view in step.
    Q_PROPERTY(int parallelTransfers READ parallelTransfers NOTIFY parallelTransfersChanged)
    // How long quitting waits for a stopped batch to wind down before it ends regardless.
    Q_PROPERTY(int quitLimitMs READ quitLimitMs CONSTANT)
    // What the last batch with service options costs: "312 images × 3 compressions = 936; 412
    // used this month"; empty when it had none.
    Q_PROPERTY(QString costText READ costText NOTIFY costTextChanged)
    // The folders whose new pictures become tasks as they arrive.
    Q_PROPERTY(WatchedFolderModel *watchedFolders READ watchedFolders CONSTANT)
    // How far the running batch is ("12 of 30 · 1:05 left"); the dock shows it too.
    Q_PROPERTY(BatchProgress *batchProgress READ batchProgress CONSTANT)

public:
    // Over the process-wide settings store and the environment read at start.
    explicit QmlTaskController(QObject *parent = nullptr);
    QmlTaskController(SettingStore &settings, const AppEnvironment &environment, QObject *parent = nullptr);
    ~QmlTaskController() override;

    TinyImageInfoController &controller() { return m_controller; }
    TaskRowModel *taskList() const { return m_rows; }
    int taskCount() const { return m_controller.taskCount(); }
    double savedSize() const { return m_controller.savedSize(); }
    qint64 compressionCount() const { return m_controller.compressionCount(); }
    int runningTasks() const { return m_controller.runningTasks(); }
    int failedTasks() const { return m_controller.failedTasks(); }
    int parallelTransfers() const { return m_controller.parallelTransfers(); }
    int quitLimitMs() const { return TinyImageInfoController::DrainLimitMs; }
    QString costText() const { return m_costText; }
    WatchedFolderModel *watchedFolders() const { return m_watchedFolders; }
    BatchProgress *batchProgress() const { return m_progress; }
    FolderWatchFeed &watchFeed() { return m_feed; }

    // Watches the saved folders; the window calls it once it is up.
    Q_INVOKABLE void startWatching() { m_feed.start(); }

    // Free compressions a month; past them a free account stops.
    static constexpr qint64 FreeCompressions = 500;
    // The cost line, and the warning when the batch takes the month past the free ones (empty
    // when it does not, or the month's count is unknown).
    static QString costLine(int images, int compressionsPerImage, qint64 usedThisMonth);
    static QString pastFreeWarning(int images, int compressionsPerImage, qint64 usedThisMonth);

    Q_INVOKABLE void stop() { m_controller.stop(); }
    Q_INVOKABLE void retryTask(int row) { m_controller.retryTask(row); }
    Q_INVOKABLE void retryFailed() { m_controller.retryFailed(); }
    Q_INVOKABLE void compressAgain(int row) { m_controller.compressAgain(row); }
    Q_INVOKABLE void clearFinished() { m_controller.clearFinished(); }

    // Keeps the picked files whose lower-cased path ends with an image ending, in order, and
    // turns them into tasks; each other file gets a toast and a console line.
    Q_INVOKABLE void addPickedFiles(const QList<QUrl> &files);

    // Files and folders given at once (dropped, chosen, on a command line): folders are walked
    // off the UI thread and their images added in path order, silently skipping other files;
    // a path given by name is checked like a picked file. One toast tells what the folders
    // gave. Batches are added in the order they were given. Resolves once walked (its files
    // are added then, or right after the earlier batches still being walked).
    Q_INVOKABLE QCoro::QmlTask addInputs(const QList<QUrl> &inputs);

    // The toast after walking folders that held no image.
    static QString noImagesText(int folders);

signals:
    void taskCountChanged();
    void savedSizeChanged();
    void compressionCountChanged();
    void runningTasksChanged();
    void failedTasksChanged();
    void parallelTransfersChanged();
    void costTextChanged();
    // The key was refused or the month is used up (ServiceFailure.KeyRefused, .MonthlyLimit).
    void uploadsStopped(ServiceFailure::Kind kind);
    // Automatic moved the rest of the batch to this computer, because of this failure.
    void engineSwitched(ServiceFailure::Kind kind);
    void batchFinished(const BatchSummary &summary);

private:
    QCoro::Task<> addInputsInTurn(QStringList paths);
    void addByName(const QStringList &files, const QStringList &sourceRoots);
    void addWalked(const InputCollector::Result &found);
    QCoro::Task<> applyStoredParallelTransfers();
    void applyParallelTransfers(int count);
    void notifyBatch(const BatchSummary &summary);
    // Says what a batch of this many images will cost, before anything is sent.
    QCoro::Task<> announceCost(int images);

    TinyImageInfoController m_controller;
    FolderWatchFeed m_feed{m_controller};
    TaskRowModel *m_rows;
    WatchedFolderModel *m_watchedFolders;
    BatchNotifier *m_notifier;
    BatchProgress *m_progress;
    LauncherEntry *m_launcherEntry;
    // Where the last output of the batch went: the folder its notice opens.
    QString m_lastOutputFolder;
    QString m_costText;
    // Set by the first write seen; the start-up read, answering later, must not undo it.
    bool m_parallelTransfersWritten = false;
    // Tickets of addInputs batches: the next one given and the next one to add; walked
    // batches wait in the map for their turn.
    quint64 m_nextInputTicket = 0;
    quint64 m_inputTurn = 0;
    std::map<quint64, InputCollector::Result> m_walkedInputs;
};
