#pragma once

#include "TinyImageInfoController.h"

#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QUrl>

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

signals:
    void parallelTransfersChanged();

private:
    QCoro::Task<> applyStoredParallelTransfers();
    void applyParallelTransfers(int count);

    // Set by the first write seen; the start-up read, answering later, must not undo it.
    bool m_parallelTransfersWritten = false;
};
