// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileChoosers.h"
#include "QmlTaskController.h"
#include "SettingsBridge.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

// What the home page's buttons, keys and drops set going, and the toasts that tell how each
// went: files, a folder or a watched folder asked for, each after the same checks (a key or
// "This computer", then an output folder; a missing one opens the sheet with a toast saying
// which); what came with no key kept until a key the service does not refuse is stored or this
// computer is chosen (a chooser asked for, only while the sheet it opened is open); the output
// folder opened; and what the controller and the settings report to the user. The page shows
// what the flow asks for (the sheet, a chooser) and hands back the user's answers.
class HomeFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlTaskController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(SettingsBridge *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(FileChoosers *choosers READ choosers WRITE setChoosers NOTIFY choosersChanged)
    // Something waits for a key or this computer: the sheet offers "Compress on this computer".
    Q_PROPERTY(bool filesWaiting READ filesWaiting NOTIFY filesWaitingChanged)
public:
    enum Chooser { Files, Folder, WatchedFolder };
    Q_ENUM(Chooser)

    explicit HomeFlow(QObject *parent = nullptr);
    ~HomeFlow() override;

    QmlTaskController *controller() const { return m_controller; }
    void setController(QmlTaskController *controller);
    SettingsBridge *settings() const { return m_settings; }
    void setSettings(SettingsBridge *settings);
    FileChoosers *choosers() const { return m_choosers; }
    void setChoosers(FileChoosers *choosers);
    bool filesWaiting() const { return !m_waiting.empty(); }

    // The stored default output folder, the settings, the watched folders, then the files
    // given at start.
    Q_INVOKABLE void start(const QList<QUrl> &initialFiles);

    // The add-files flow: the checks, then the files chooser.
    Q_INVOKABLE void pickFiles();
    // The checks, then a folder chooser; the folder is searched for images.
    Q_INVOKABLE void pickFolder();
    // The checks, then a folder chooser; the folder is watched from now on.
    Q_INVOKABLE void pickWatchedFolder();
    // Files and folders from elsewhere (dropped, the command line, another start): the checks,
    // then folders are searched for images and files given by name are filtered. None given
    // (a later start without files) asks nothing.
    Q_INVOKABLE void addPaths(const QList<QUrl> &urls);
    // The output folder in the file manager, made first when it is missing.
    Q_INVOKABLE void openOutputFolder();

    // The page's answers: a chooser accepted (its files, or its one folder) or cancelled.
    Q_INVOKABLE void chosen(HomeFlow::Chooser chooser, const QList<QUrl> &urls);
    Q_INVOKABLE void cancelled(HomeFlow::Chooser chooser);
    // "Compress on this computer" in the sheet: stored as the choice, so later files run
    // without asking; the sheet's "Compress with:" row changes it back.
    Q_INVOKABLE void compressHere();
    // The sheet closed: the choosers it held back are let go; files given still wait, and a
    // toast says so.
    Q_INVOKABLE void sheetClosed();

signals:
    void controllerChanged();
    void settingsChanged();
    void choosersChanged();
    void filesWaitingChanged();
    // The page opens the sheet, closes it, or opens a chooser of its own for this flow.
    void sheetRequested();
    void sheetCloseRequested();
    void chooserRequested(HomeFlow::Chooser chooser);

private:
    // One thing asked for: a chooser to open, or (with none) paths given.
    struct Request
    {
        std::optional<Chooser> chooser;
        QList<QUrl> paths;
    };

    QCoro::Task<> whenReady(Request request);
    void go(const Request &request);
    void openChooser(Chooser chooser);
    void releaseWaiting();
    QCoro::Task<> watch(QUrl folder);
    QCoro::Task<> openOutputFolderNow();
    static void toast(const QString &text);

    QPointer<QmlTaskController> m_controller;
    QPointer<SettingsBridge> m_settings;
    QPointer<FileChoosers> m_choosers;
    std::vector<QMetaObject::Connection> m_controllerConnections;
    std::vector<QMetaObject::Connection> m_settingsConnections;
    // What was asked for while no key was stored: each runs once a key is stored (and not
    // refused) or "This computer" is chosen, whether the sheet is still open or not; a
    // chooser, only while the sheet it opened is.
    std::vector<Request> m_waiting;
};
