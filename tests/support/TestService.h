#pragma once

#include "RecordedRequest.h"
#include "ScriptedResponse.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QSslServer;
class QSslSocket;
class ServiceConnection;

// A real HTTPS/1.1 server on 127.0.0.1 for the network tests. Certificates come from a test
// root (caFile()); the untrusted mode presents one that no client trusts. Each request is
// recorded, then answered by the handler. Connections are handled incrementally on the
// event loop, so hundreds can run at once. Connections persist (HTTP/1.1 keep-alive) until an
// answer closes them, the client does, or they sit idle for idleTimeoutMs().
//
//   TestService svc;
//   QVERIFY(svc.start());
//   svc.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(201, "{}"); });
//   ... url: svc.url("/shrink"), host: svc.hostPort(), roots: TestService::caFile()
//   svc.requests()
class TestService : public QObject
{
    Q_OBJECT
public:
    enum class Certificate { Trusted, Untrusted };
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;
    using HeadHandler = std::function<std::optional<ScriptedResponse>(const RecordedRequest &head)>;

    explicit TestService(QObject *parent = nullptr);
    ~TestService() override;

    // Listens on 127.0.0.1 (port 0: any free port).
    bool start(quint16 port = 0);
    // Applies to connections accepted from now on. When it changes, open connections close
    // as soon as they are idle, so that the next request meets the new certificate.
    void setCertificate(Certificate certificate);

    quint16 port() const;
    QString hostPort() const; // "127.0.0.1:<port>"
    QString url(const QString &pathAndQuery) const;
    // A url that answers with `hops` redirects in a row (of the given status) before
    // reaching finalPath.
    QString redirectUrl(int hops, const QString &finalPath, int status = 302) const;

    // The PEM file of the test root.
    static QString caFile();

    void setHandler(Handler handler);
    // Consulted once a request's head is parsed, before its body is read. A response it
    // returns is used at once (Reset then aborts while the client may still be sending); the
    // request is recorded with the body bytes received so far. None by default.
    void setHeadHandler(HeadHandler handler);
    // TinyPNG-like script: POST /shrink with Basic auth for "api:<apiKey>" (any non-empty key
    // when apiKey is empty) gives 201 and a record whose output url is GET /output/<n> on this
    // service, which answers 200 with outputBytes as outputType. Other requests: 401 or 404.
    // Each POST /shrink is answered after shrinkDelayMs (a service that takes its time).
    void useTinyLikeScript(const QString &apiKey, const QByteArray &outputBytes,
                           const QByteArray &outputType = "image/png", int shrinkDelayMs = 0);

    QList<RecordedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Drop request bodies after recording their size (benchmarks with many large uploads).
    void setKeepBodies(bool keep) { m_keepBodies = keep; }
    // A connection counts from accept (before its TLS handshake) until it is closed.
    int openConnections() const { return int(m_open.size()); }
    // The most connections open at once, and how many were accepted, since start or reset.
    int peakConnections() const { return m_peak; }
    int acceptedConnections() const { return m_accepted; }
    // The peak restarts from the connections open now, the accepted count from zero.
    void resetPeakConnections();
    // A connection waiting this long for (the rest of) a request is closed; 0: never.
    // Default 30 s. Stalled connections stay until the client or the service goes.
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    int idleTimeoutMs() const { return m_idleTimeoutMs; }

signals:
    void requestReceived(const RecordedRequest &request);

private:
    friend class ServiceConnection;
    ScriptedResponse answer(const RecordedRequest &request);
    std::optional<ScriptedResponse> answerHead(const RecordedRequest &head);
    void record(const RecordedRequest &request);
    void acceptPending();
    void socketAccepted(QSslSocket *socket);
    void socketEnded(QObject *socket);
    void connectionClosed(ServiceConnection *connection);

    std::unique_ptr<QSslServer> m_server;
    Certificate m_certificate = Certificate::Trusted;
    Handler m_handler;
    HeadHandler m_headHandler;
    QList<RecordedRequest> m_requests;
    QList<ServiceConnection *> m_connections;
    bool m_keepBodies = true;
    int m_idleTimeoutMs = 30000;
    QSet<QObject *> m_open; // sockets, used only as keys
    int m_peak = 0;
    int m_accepted = 0;
};
