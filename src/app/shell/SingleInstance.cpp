// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "Console.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <QCoro/QCoroLocalSocket>

#include <unistd.h>

namespace {

// A message is the length of its body (4 bytes, big-endian), then the body: the paths in
// UTF-8, each ended by a NUL, which no path contains. The answer is one byte.
constexpr qsizetype HeaderSize = 4;
constexpr quint32 MaxBodySize = 64 * 1024 * 1024;
constexpr char Taken = 'k';
// A connection that sends nothing usable in this time is dropped.
constexpr int ReadTimeoutMs = 10000;

QByteArray encode(const QStringList &paths)
{
    QByteArray body;
    for (const QString &path : paths)
        body += path.toUtf8() + '\0';
    QByteArray header(HeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), header.data());
    return header + body;
}

QStringList decode(const QByteArray &body)
{
    QStringList paths;
    qsizetype start = 0;
    for (qsizetype end = body.indexOf('\0'); end >= 0; start = end + 1, end = body.indexOf('\0', start))
        paths << QString::fromUtf8(body.constData() + start, end - start);
    return paths;
}

std::chrono::milliseconds remaining(const QElapsedTimer &clock, std::chrono::milliseconds total)
{
    return std::max(std::chrono::milliseconds(1), total - std::chrono::milliseconds(clock.elapsed()));
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    QString name = QStringLiteral("quillby-%1").arg(::getuid());
    const QString instance = qEnvironmentVariable("QUILLBY_INSTANCE_NAME");
    if (!instance.isEmpty())
        name += QLatin1Char('-') + QString(instance).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

QCoro::Task<SingleInstance::HandOver> SingleInstance::handOver(QStringList paths, std::chrono::milliseconds answerTime)
{
    QElapsedTimer clock;
    clock.start();
    HandOver result;
    const auto done = [&](HandOver::Outcome outcome) {
        result.outcome = outcome;
        return result;
    };
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    // A missing socket file or a refused connection fails inside connectToServer(); only a
    // listener with a full backlog leaves the socket connecting.
    if (socket.state() == QLocalSocket::UnconnectedState)
        co_return done(HandOver::Outcome::NoWindow);
    if (socket.state() != QLocalSocket::ConnectedState
        && !co_await qCoro(socket).waitForConnected(remaining(clock, answerTime)))
        co_return done(socket.state() == QLocalSocket::UnconnectedState ? HandOver::Outcome::NoWindow
                                                                         : HandOver::Outcome::NoAnswer);
    socket.write(encode(paths));
    while (socket.bytesAvailable() < 1) {
        if (clock.elapsed() >= answerTime.count())
            co_return done(HandOver::Outcome::NoAnswer);
        // False also when the window closes the connection without answering.
        if (!co_await qCoro(socket).waitForReadyRead(remaining(clock, answerTime)))
            co_return done(HandOver::Outcome::NoAnswer);
    }
    co_return done(socket.read(1) == QByteArray(1, Taken) ? HandOver::Outcome::Taken : HandOver::Outcome::NoAnswer);
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    // Only reached when no window answered: a socket file left there is a dead window's.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!m_server->listen(m_serverName)) {
        Console::line(QStringLiteral("cannot listen on ") + m_serverName + QStringLiteral(": ")
                      + m_server->errorString());
        return false;
    }
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        QTimer::singleShot(ReadTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes may have come with the connection itself.
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->property("answered").toBool() || socket->bytesAvailable() < HeaderSize)
        return;
    QByteArray header = socket->peek(HeaderSize);
    const quint32 size = qFromBigEndian<quint32>(header.constData());
    if (size > MaxBodySize) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < HeaderSize + qsizetype(size))
        return;
    socket->skip(HeaderSize);
    const QStringList paths = decode(socket->read(size));
    socket->setProperty("answered", true);
    socket->write(QByteArray(1, Taken));
    socket->disconnectFromServer();
    emit pathsReceived(paths);
}
