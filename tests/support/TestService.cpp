#include "TestService.h"

#include "ServiceConnection.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <nlohmann/json.hpp>

namespace {

QString certsDir()
{
    return QStringLiteral(QUILLBY_TEST_CERTS_DIR);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test service: cannot read %s", qPrintable(path));
    return file.readAll();
}

QSslConfiguration serverConfiguration(TestService::Certificate certificate)
{
    const QString name = certificate == TestService::Certificate::Trusted
        ? QStringLiteral("server") : QStringLiteral("untrusted");
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readFile(certsDir() + '/' + name + ".pem")));
    config.setPrivateKey(QSslKey(readFile(certsDir() + '/' + name + ".key"), QSsl::Ec));
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    return config;
}

// Tells which socket each accepted connection got, before its handshake starts.
class AcceptingServer : public QSslServer
{
public:
    std::function<void(QSslSocket *)> accepted;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QSslServer::incomingConnection(descriptor);
        const QObjectList &children = this->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            auto *socket = qobject_cast<QSslSocket *>(*it);
            if (socket && socket->socketDescriptor() == descriptor) {
                accepted(socket);
                return;
            }
        }
        qWarning("test service: cannot find the socket of an accepted connection");
    }
};

} // namespace

TestService::TestService(QObject *parent)
    : QObject(parent)
{
    m_handler = [](const RecordedRequest &) { return ScriptedResponse::make(404, "no script\n"); };
}

TestService::~TestService()
{
    if (m_server)
        m_server->close();
    // Also those already closed and waiting for their deferred delete.
    const QList<ServiceConnection *> connections =
        findChildren<ServiceConnection *>(Qt::FindDirectChildrenOnly);
    m_connections.clear();
    for (ServiceConnection *connection : connections) {
        connection->disconnect();
        delete connection;
    }
    // Sockets still in their handshake belong to the server; drop them while members live.
    m_server.reset();
}

bool TestService::start(quint16 port)
{
    auto server = std::make_unique<AcceptingServer>();
    server->accepted = [this](QSslSocket *socket) { socketAccepted(socket); };
    m_server = std::move(server);
    m_server->setSslConfiguration(serverConfiguration(m_certificate));
    m_server->setMaxPendingConnections(1 << 20);
    m_server->setListenBacklogSize(1024);
    // Hundreds of handshakes at once on a small machine can take a while.
    m_server->setHandshakeTimeout(120000);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestService::acceptPending);
    return m_server->listen(QHostAddress::LocalHost, port);
}

void TestService::setCertificate(Certificate certificate)
{
    const bool changed = certificate != m_certificate;
    m_certificate = certificate;
    if (m_server)
        m_server->setSslConfiguration(serverConfiguration(certificate));
    if (!changed)
        return; // retiring for nothing would only race clients reusing their connections
    const QList<ServiceConnection *> connections = m_connections; // retiring may remove some
    for (ServiceConnection *connection : connections)
        connection->retire();
}

quint16 TestService::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString TestService::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString TestService::url(const QString &pathAndQuery) const
{
    const QString path = pathAndQuery.startsWith('/') ? pathAndQuery : '/' + pathAndQuery;
    return QStringLiteral("https://") + hostPort() + path;
}

QString TestService::redirectUrl(int hops, const QString &finalPath, int status) const
{
    if (hops <= 0)
        return url(finalPath);
    const QString path = finalPath.startsWith('/') ? finalPath.mid(1) : finalPath;
    return url(QStringLiteral("/_redirect/%1/%2/%3").arg(hops - 1).arg(status).arg(path));
}

QString TestService::caFile()
{
    return certsDir() + QStringLiteral("/ca.pem");
}

void TestService::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void TestService::setHeadHandler(HeadHandler handler)
{
    m_headHandler = std::move(handler);
}

void TestService::useTinyLikeScript(const QString &apiKey, const QByteArray &outputBytes,
                                    const QByteArray &outputType, int shrinkDelayMs)
{
    auto served = std::make_shared<int>(0);
    auto shrink = [this, apiKey, outputBytes, outputType, served](const RecordedRequest &request) {
        const QByteArray auth = request.header("Authorization");
        const QByteArray decoded = auth.startsWith("Basic ")
            ? QByteArray::fromBase64(auth.mid(6)) : QByteArray();
        const bool authorized = decoded.startsWith("api:") && decoded.size() > 4
            && (apiKey.isEmpty() || decoded.mid(4) == apiKey.toUtf8());
        if (!authorized)
            return ScriptedResponse::json(
                401, R"({"error":"Unauthorized","message":"Credentials are invalid."})");
        const int id = ++*served;
        nlohmann::ordered_json record = {
            {"input", {{"size", request.body.size()}, {"type", outputType.toStdString()}}},
            {"output",
             {{"size", outputBytes.size()},
              {"type", outputType.toStdString()},
              {"ratio", request.bodySize > 0 ? double(outputBytes.size()) / double(request.bodySize)
                                              : 1.0},
              {"url", url(QStringLiteral("/output/%1").arg(id)).toStdString()}}}};
        return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()))
            .withHeader("Location", url(QStringLiteral("/output/%1").arg(id)).toUtf8());
    };
    setHandler([outputBytes, outputType, shrink, shrinkDelayMs](const RecordedRequest &request) {
        if (request.method == "POST" && request.path() == QLatin1String("/shrink")) {
            ScriptedResponse response = shrink(request);
            response.delayMs = shrinkDelayMs;
            return response;
        }
        if (request.method == "GET" && request.path().startsWith(QLatin1String("/output/")))
            return ScriptedResponse::make(200, outputBytes, outputType);
        return ScriptedResponse::make(404, "not found\n");
    });
}

void TestService::record(const RecordedRequest &request)
{
    RecordedRequest stored = request;
    if (!m_keepBodies)
        stored.body.clear();
    m_requests.append(stored);
    emit requestReceived(request);
}

std::optional<ScriptedResponse> TestService::answerHead(const RecordedRequest &head)
{
    if (!m_headHandler)
        return std::nullopt;
    return m_headHandler(head);
}

ScriptedResponse TestService::answer(const RecordedRequest &request)
{
    record(request);

    // /_redirect/<n>/<status>/<rest>: n more redirects, then /<rest>.
    static const QRegularExpression redirect(QStringLiteral("^/_redirect/(\\d+)/(\\d+)/(.*)$"));
    const QRegularExpressionMatch match = redirect.match(QString::fromUtf8(request.target));
    if (match.hasMatch()) {
        const int left = match.captured(1).toInt();
        const int status = match.captured(2).toInt();
        const QString rest = match.captured(3);
        const QString next = left > 0
            ? QStringLiteral("/_redirect/%1/%2/%3").arg(left - 1).arg(status).arg(rest)
            : '/' + rest;
        return ScriptedResponse::redirect(url(next).toUtf8(), status);
    }
    return m_handler(request);
}

void TestService::acceptPending()
{
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        m_connections.append(new ServiceConnection(socket, this));
    }
}

void TestService::connectionClosed(ServiceConnection *connection)
{
    m_connections.removeOne(connection);
}

void TestService::socketAccepted(QSslSocket *socket)
{
    m_open.insert(socket);
    ++m_accepted;
    m_peak = qMax(m_peak, int(m_open.size()));
    // Whichever comes first; a socket whose handshake fails is only ever destroyed.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { socketEnded(socket); });
    connect(socket, &QObject::destroyed, this, &TestService::socketEnded);
}

void TestService::socketEnded(QObject *socket)
{
    m_open.remove(socket);
}

void TestService::resetPeakConnections()
{
    m_peak = int(m_open.size());
    m_accepted = 0;
}
