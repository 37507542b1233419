#pragma once

#include "AppEnvironment.h"
#include "TaskListModel.h"
#include "TinyServiceClient.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class SettingStore;

// The window's one controller: turns picked files into tasks, runs one pipeline per task,
// and keeps the task list and the two totals that the home screen shows.
class TinyImageInfoController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TaskListModel *taskList READ taskList CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY taskCountChanged)
    Q_PROPERTY(double savedSize READ savedSize NOTIFY savedSizeChanged)

public:
    // Uses the process-wide settings store and the environment read at start.
    explicit TinyImageInfoController(QObject *parent = nullptr);
    TinyImageInfoController(SettingStore &settings, const AppEnvironment &environment,
                            QObject *parent = nullptr);
    ~TinyImageInfoController() override;

    TaskListModel *taskList() const { return m_taskList; }
    int taskCount() const { return m_taskCount; }
    double savedSize() const { return m_savedSize; }

    // One task per file, in order; every pipeline starts at once and nothing waits for them.
    Q_INVOKABLE void refreshWithFileList(const QStringList &files);

    // The pipeline of one task; completes when it ends.
    QCoro::Task<> beginCompressTask(TaskListModel::Item item);

    // The folder at path, created (last component only) when missing; none on failure.
    QCoro::Task<std::optional<QString>> createDirectory(QString path);
    // A new empty file in the folder under the first free name; none on failure.
    QCoro::Task<std::optional<QString>> createFile(QString folderPath, QString fileName);

    // Whether a key / an output folder is stored (the empty text counts).
    // Throws SettingsError when the store cannot be read.
    QCoro::Task<bool> checkHaveApiKey();
    QCoro::Task<bool> checkHaveSavePath();

    QCoro::Task<std::optional<TinyImageInfo>> uploadOriginImage(QByteArray bytes);
    QCoro::Task<bool> downloadOutputImage(TinyImageInfo info, QString filePath,
                                          TinyServiceClient::ProgressCallback onProgress);

    // Pipelines still running; lets tests and the benchmark know when a batch has ended.
    int runningTasks() const { return m_running; }

signals:
    void taskCountChanged();
    void savedSizeChanged();
    void runningTasksChanged();

private:
    QCoro::Task<> runPipeline(TaskListModel::Item item);
    void setRunning(int running);

    SettingStore &m_settings;
    TinyServiceClient m_client;
    TaskListModel *m_taskList;
    int m_taskCount = 0;
    double m_savedSize = 0.0;
    int m_running = 0;
};
