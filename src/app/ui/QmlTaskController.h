#pragma once

#include "InputCollector.h"
#include "TinyImageInfoController.h"

#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QUrl>

#include <map>

// The task list reaches QML only as a property value.
struct TaskListModelForeign
{
    Q_GADGET
    QML_FOREIGN(TaskListModel)
    QML_ANONYMOUS
};

// The controller as the home screen sees it: its waits become tasks that QML can `.then()`.
// A settings store that cannot answer resolves to null, which ends the flow that asked.
// It follows the stored parallel transfers setting: read once when created, then every write.
class QmlTaskController : public TinyImageInfoController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TinyImageInfoController)
    // Read-only here: changes go through the settings store, which keeps every view in step.
    Q_PROPERTY(int parallelTransfers READ parallelTransfers NOTIFY parallelTransfersChanged)
    // Pipelines still running (a window may only go once they have ended).
    Q_PROPERTY(int runningTasks READ runningTasks NOTIFY runningTasksChanged)

public:
    explicit QmlTaskController(QObject *parent = nullptr);

    // Resolve to true/false, or null when the settings store cannot be read.
    Q_INVOKABLE QCoro::QmlTask checkHaveApiKey();
    Q_INVOKABLE QCoro::QmlTask checkHaveSavePath();
    // Resolves to the folder's path, or null when it neither exists nor can be created.
    Q_INVOKABLE QCoro::QmlTask createDirectory(const QString &path);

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
    void parallelTransfersChanged();

private:
    QCoro::Task<> addInputsInTurn(QStringList paths);
    void addByName(const QStringList &files, const QStringList &sourceRoots);
    void addWalked(const InputCollector::Result &found);
    QCoro::Task<> applyStoredParallelTransfers();
    void applyParallelTransfers(int count);

    // Set by the first write seen; the start-up read, answering later, must not undo it.
    bool m_parallelTransfersWritten = false;
    // Tickets of addInputs batches: the next one given and the next one to add; walked
    // batches wait in the map for their turn.
    quint64 m_nextInputTicket = 0;
    quint64 m_inputTurn = 0;
    std::map<quint64, InputCollector::Result> m_walkedInputs;
};
