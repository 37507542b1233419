// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordedRequest.h"
#include "ScriptedResponse.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QSslServer;
class QSslSocket;
class ServiceConnection;
struct ShrinkGate;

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
    // The bytes with the signature of type (image/png, image/jpeg, image/webp, image/avif)
    // in place of their first few, the length unchanged when they are longer: what a
    // download check takes for such an image, for tests that need no picture.
    static QByteArray imageLike(QByteArray bytes, const QByteArray &type = "image/png");

    void setHandler(Handler handler);
    // Consulted once a request's head is parsed, before its body is read. A response it
    // returns is used at once (Reset then aborts while the client may still be sending); the
    // request is recorded with the body bytes received so far. None by default.
    void setHeadHandler(HeadHandler handler);
    // TinyPNG-like script: POST /shrink with Basic auth for "api:<apiKey>" (any non-empty key
    // when apiKey is empty) gives 201 and a record whose output url is /output/<n> on this
    // service; a GET of it (no key needed) answers 200 with outputBytes as outputType. Each
    // POST /shrink is answered after shrinkDelayMs (a service that takes its time).
    // A POST of a JSON object to the output url, with the upload's authorization, is an
    // options request: {"resize": {"method", "width", "height"}}, {"convert": {"type"}} (with
    // {"transform": {"background"}} when image/jpeg is the only type), {"preserve": [...]}.
    // It answers 200 with the image (the smallest of the types asked, see
    // setOutputBytesByType) and Image-Width, Image-Height and Compression-Count; 400 with
    // {"error", "message"} for a body it does not take, 401, or 404 for an unknown output.
    // Other requests: 404.
    void useTinyLikeScript(const QString &apiKey, const QByteArray &outputBytes,
                           const QByteArray &outputType = "image/png", int shrinkDelayMs = 0);
    // Whether the script's uploads are refused as the real service refuses a file that is no
    // picture: an empty body with 400 "Input missing", bytes that are no PNG, JPEG or WebP (its
    // body kept, see setKeepBodies) with 415 "Unsupported media type". Off by default: most
    // tests upload whatever bytes they like.
    void setRefusesNonImages(bool refuses) { m_refusesNonImages = refuses; }
    // What an options request's convert serves per type ("image/webp" -> bytes); a type not
    // here gets the script's outputBytes.
    void setOutputBytesByType(const QMap<QByteArray, QByteArray> &bytes) { m_outputsByType = bytes; }
    // The size every upload is taken to have: the Image-Width/Height of an options answer
    // without resize, and what resizing works from. Default 800x600.
    void setSourceImageSize(QSize size) { m_sourceImageSize = size; }
    // The month's compression count of the script: each accepted upload adds 1, each options
    // request 1 for resize and 1 for convert. Starts at 0. Options answers always carry it as
    // Compression-Count; upload answers only once a start value is set here, because a client
    // that sees it stores it, and tests that count the files their client writes expect none.
    void setCompressionCount(qint64 count)
    {
        m_compressionCount = count;
        m_uploadsReportCount = true;
    }
    qint64 compressionCount() const { return m_compressionCount; }
    // The script's downloads (GET and options answers) send the first half of the body at
    // once and the rest after ms; 0: all at once.
    void setDownloadHalfDelayMs(int ms) { m_downloadHalfDelayMs = ms; }

    // Ways the script's service gets a download wrong, every time it is asked: a 200 whose
    // body is empty, half the image, the image with bytes after it, an HTML page (text/html),
    // the image under another Content-Type (application/octet-stream), the image's length and
    // type with other bytes (a GIF's); or an upload record whose output url is http://.
    enum class DownloadFault { None, EmptyBody, ShortBody, LongBody, HtmlPage, WrongType, WrongSignature, PlainHttpUrl };
    void setDownloadFault(DownloadFault fault) { m_downloadFault = fault; }
    // A 200 answer of the script's downloads as the fault makes it, from the image's.
    static ScriptedResponse withDownloadFault(ScriptedResponse image, DownloadFault fault);

    // Whatever the handler: while n POST /shrink requests are in flight (received, not yet
    // answered, e.g. within their delay), more are recorded and answered 503 at once, without
    // the handler. 0: no limit.
    void setMaxConcurrentShrinks(int n);
    // The most POST /shrink in flight at once (503s not counted), and how many got 503.
    int peakConcurrentShrinks() const;
    int rejectedShrinks() const;
    // The peak restarts from those in flight now, the 503 count from zero.
    void resetShrinkCounts();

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
    ScriptedResponse answer(const RecordedRequest &request, std::shared_ptr<void> &inFlight);
    void paceDownload(ScriptedResponse &response) const;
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
    std::shared_ptr<ShrinkGate> m_gate; // shared with the requests in flight, which may outlive us
    QMap<QByteArray, QByteArray> m_outputsByType;
    QSize m_sourceImageSize{800, 600};
    qint64 m_compressionCount = 0;
    bool m_uploadsReportCount = false;
    bool m_refusesNonImages = false;
    int m_downloadHalfDelayMs = 0;
    DownloadFault m_downloadFault = DownloadFault::None;
};
