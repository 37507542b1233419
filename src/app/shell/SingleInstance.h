// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// One window per user: a later start hands its paths to the running window through a local
// socket in the runtime folder, then ends. The socket's name carries the user id and, when the
// environment has QUILLBY_INSTANCE_NAME, that text, so test runs keep to themselves.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultAnswerTime{2000};

    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // <runtime folder>/quillby-<uid>[-<QUILLBY_INSTANCE_NAME>], or the bare name when the
    // runtime folder is unknown (Qt then puts it in the temporary folder).
    static QString defaultServerName();
    QString serverName() const { return m_serverName; }

    struct HandOver
    {
        enum class Outcome {
            Taken,    // the running window confirmed it took the paths
            NoWindow, // no socket, or nobody listens on it: known at once, no waiting
            NoAnswer, // a window took the connection but did not answer within answerTime
        };
        Outcome outcome = Outcome::NoWindow;
        bool taken() const { return outcome == Outcome::Taken; }
    };

    // Hands the paths to the window listening on the socket. Waits only for a window that is
    // there: a missing socket or a refused connection returns at once.
    QCoro::Task<HandOver> handOver(QStringList paths, std::chrono::milliseconds answerTime = DefaultAnswerTime);

    // Takes the socket, removing one that no live window answers on. False when it cannot.
    bool listen();
    bool isListening() const;

signals:
    // Paths another start handed over, as it gave them.
    void pathsReceived(const QStringList &paths);

private:
    void accept();
    void readMessage(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
