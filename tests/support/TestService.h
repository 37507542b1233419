#pragma once

#include "RecordedRequest.h"
#include "ScriptedResponse.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QSslServer;
class ServiceConnection;

// A real HTTPS/1.1 server on 127.0.0.1 for the network tests. Certificates come from a test
// root (caFile()); the untrusted mode presents one that no client trusts. Each request is
// recorded, then answered by the handler. Connections are handled incrementally on the
// event loop, so hundreds can run at once.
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

    explicit TestService(QObject *parent = nullptr);
    ~TestService() override;

    // Listens on 127.0.0.1 (port 0: any free port).
    bool start(quint16 port = 0);
    // Applies to connections accepted from now on.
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
    // TinyPNG-like script: POST /shrink with Basic auth for "api:<apiKey>" (any non-empty key
    // when apiKey is empty) gives 201 and a record whose output url is GET /output/<n> on this
    // service, which answers 200 with outputBytes as outputType. Other requests: 401 or 404.
    void useTinyLikeScript(const QString &apiKey, const QByteArray &outputBytes,
                           const QByteArray &outputType = "image/png");

    QList<RecordedRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Drop request bodies after recording their size (benchmarks with many large uploads).
    void setKeepBodies(bool keep) { m_keepBodies = keep; }
    int openConnections() const { return int(m_connections.size()); }

signals:
    void requestReceived(const RecordedRequest &request);

private:
    friend class ServiceConnection;
    ScriptedResponse answer(const RecordedRequest &request);
    void acceptPending();
    void connectionClosed(ServiceConnection *connection);

    std::unique_ptr<QSslServer> m_server;
    Certificate m_certificate = Certificate::Trusted;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    QList<ServiceConnection *> m_connections;
    bool m_keepBodies = true;
};
