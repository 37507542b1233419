// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestService.h"

#include "OptionsRequest.h"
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

// Runs the HTTPS server side of the network tests and scripts its answers. A TCP accept is counted
// first, and once its TLS handshake is done the socket is wrapped in a ServiceConnection, which
// hands requests back to answer(). That records the request, deals with the built-in redirects and
// the upload limit, and only then calls the installed handler. useTinyLikeScript() installs a
// handler that imitates an image compression API, with uploads, downloads and options requests
// sharing one upload counter. Upload counts live in a shared gate, so that a request still in
// flight can outlast the service.
QString certsDir()
{
    return QStringLiteral(QUILLBY_TEST_CERTS_DIR);
}

// Ends the whole test process through qFatal when the file cannot be opened, so callers never have
// to tell a missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test service: cannot read %s", qPrintable(path));
    return file.readAll();
}

// Certificate and key are read as a pair with the same base name, and the key must be an EC key in
// PEM form.
QSslConfiguration serverConfiguration(TestService::Certificate certificate)
{
    const QString name = certificate == TestService::Certificate::Trusted
        ? QStringLiteral("server") : QStringLiteral("untrusted");
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readFile(certsDir() + '/' + name + ".pem")));
    config.setPrivateKey(QSslKey(readFile(certsDir() + '/' + name + ".key"), QSsl::Ec));
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    // Offers only HTTP/1.1 in ALPN, so a client that prefers HTTP/2 settles on the protocol spoken
    // here.
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    return config;
}

// Tells which socket each accepted connection got, before its handshake starts.
class AcceptingServer : public QSslServer
{
public:
    // Must be set before the server listens: calling an empty std::function throws. start() sees
    // to that order.
    std::function<void(QSslSocket *)> accepted;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QSslServer::incomingConnection(descriptor);
        const QObjectList &children = this->children();
        // The base class makes the socket a child of the server, and new children go to the end of
        // the list, so searching backwards finds it quickly even with hundreds open. The
        // descriptor confirms the match.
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

// {"error": ..., "message": ...}, as the API words its refusals.
ScriptedResponse refusal(int status, const char *error, const QString &message)
{
    // ordered_json keeps the keys in the order written here, where plain json would sort them.
    const nlohmann::ordered_json body = {{"error", error}, {"message", message.toStdString()}};
    return ScriptedResponse::json(status, QByteArray::fromStdString(body.dump()));
}

// Basic auth for "api:<apiKey>", any non-empty key when apiKey is empty.
bool authorizes(const RecordedRequest &request, const QString &apiKey)
{
    const QByteArray auth = request.header("Authorization");
    const QByteArray decoded = auth.startsWith("Basic ")
        ? QByteArray::fromBase64(auth.mid(6)) : QByteArray();
    // "api:" is four characters long, so a size above 4 means that a key follows. A missing header
    // or another scheme leaves decoded empty and fails the first test.
    return decoded.startsWith("api:") && decoded.size() > 4
        && (apiKey.isEmpty() || decoded.mid(4) == apiKey.toUtf8());
}

ScriptedResponse unauthorized()
{
    return ScriptedResponse::json(
        401, R"({"error":"Unauthorized","message":"Credentials are invalid."})");
}

} // namespace

// Upload counters shared by the service and the InFlightShrink tokens. Nothing here locks, so they
// must be used from one thread.
struct ShrinkGate
{
    int limit = 0; // 0: none
    int inFlight = 0;
    int peak = 0;
    int rejected = 0;
};

namespace {

// One accepted upload until its answer starts or its connection ends.
class InFlightShrink
{
public:
    // Counting happens in the constructor and destructor, so an upload leaves the count however
    // its connection ends. Copying is deleted because a copy would lower the count twice.
    explicit InFlightShrink(std::shared_ptr<ShrinkGate> gate)
        : m_gate(std::move(gate))
    {
        ++m_gate->inFlight;
        m_gate->peak = qMax(m_gate->peak, m_gate->inFlight);
    }
    ~InFlightShrink() { --m_gate->inFlight; }
    InFlightShrink(const InFlightShrink &) = delete;
    InFlightShrink &operator=(const InFlightShrink &) = delete;

private:
    std::shared_ptr<ShrinkGate> m_gate;
};

} // namespace

TestService::TestService(QObject *parent)
    : QObject(parent)
    , m_gate(std::make_shared<ShrinkGate>())
{
    m_handler = [](const RecordedRequest &) { return ScriptedResponse::make(404, "no script\n"); };
}

// The order matters. Listening stops first, then the connections go, then the server. Left to
// member destruction, m_server would go after m_open, as it is declared earlier, and the destroyed
// signal of a remaining socket would make socketEnded() use a dead set.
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

// Returns false when the port cannot be bound. Configuration and callbacks are in place before
// listen(), so the first client already meets them.
bool TestService::start(quint16 port)
{
    auto server = std::make_unique<AcceptingServer>();
    server->accepted = [this](QSslSocket *socket) { socketAccepted(socket); };
    m_server = std::move(server);
    m_server->setSslConfiguration(serverConfiguration(m_certificate));
    // QTcpServer stops accepting when its pending queue is full, and the default limit is far too
    // small for a burst of hundreds of clients.
    m_server->setMaxPendingConnections(1 << 20);
    m_server->setListenBacklogSize(1024);
    // Hundreds of handshakes at once on a small machine can take a while.
    m_server->setHandshakeTimeout(120000);
    // QSslServer queues a socket only after its handshake, and this signal follows the queueing;
    // newConnection can fire earlier, with nothing to fetch yet.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestService::acceptPending);
    return m_server->listen(QHostAddress::LocalHost, port);
}

// Before start() this only stores the choice, which start() then reads.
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

// Encodes the redirects still to come after the first one. For hops = 3 the url starts with
// /_redirect/2/302/, and answer() leads from 2 to 1, to 0 and to the final path: three redirects.
// The leading slash is dropped here because answer() puts it back.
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

QByteArray TestService::imageLike(QByteArray bytes, const QByteArray &type)
{
    // Lengths are given explicitly because some signatures contain NUL bytes, which would end a
    // plain C string early. The AVIF literal is split after \x1c, or the f of "ftyp" would be read
    // as another hex digit.
    QByteArray signature;
    if (type == "image/png")
        signature = QByteArray("\x89PNG\r\n\x1a\n", 8);
    else if (type == "image/jpeg")
        signature = QByteArray("\xff\xd8\xff\xe0", 4);
    else if (type == "image/webp")
        signature = QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16);
    else if (type == "image/avif")
        signature = QByteArray("\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1miaf", 28);
    // Input shorter than the signature grows to its length: 3 bytes become the 8 of a PNG
    // signature. An unlisted type has an empty signature and leaves the bytes as they are.
    return bytes.replace(0, qMin(bytes.size(), signature.size()), signature);
}

void TestService::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void TestService::setHeadHandler(HeadHandler handler)
{
    m_headHandler = std::move(handler);
}

// The lambdas read the service's settings through this on each request, so faults, delays and
// sizes set after this call still take effect. Calling it again restarts the output numbers at 1
// but keeps the compression count.
void TestService::useTinyLikeScript(const QString &apiKey, const QByteArray &outputBytes,
                                    const QByteArray &outputType, int shrinkDelayMs)
{
    auto served = std::make_shared<int>(0);
    auto shrink = [this, apiKey, outputBytes, outputType, served](const RecordedRequest &request) {
        if (!authorizes(request, apiKey))
            return unauthorized();
        // Tests bodySize, not body, so that an upload whose bytes were not kept does not pass for
        // an empty file.
        if (m_refusesNonImages && request.bodySize == 0)
            return refusal(400, "Input missing", QStringLiteral("File is empty"));
        // In a WebP file four size bytes stand between "RIFF" and "WEBP", hence the look at offset
        // 8.
        if (m_refusesNonImages && !request.body.isEmpty() && !request.body.startsWith("\x89PNG\r\n\x1a\n")
            && !request.body.startsWith("\xff\xd8\xff")
            && !(request.body.startsWith("RIFF") && request.body.mid(8, 4) == "WEBP"))
            return refusal(415, "Unsupported media type", QStringLiteral("File type is not supported"));
        // Refused uploads return before this point, so they use up no output number and add
        // nothing to the count.
        const int id = ++*served;
        ++m_compressionCount;
        QString outputUrl = url(QStringLiteral("/output/%1").arg(id));
        // Replaces the five characters of "https". The changed url goes into both the record and
        // the Location header.
        if (m_downloadFault == DownloadFault::PlainHttpUrl)
            outputUrl.replace(0, 5, QStringLiteral("http"));
        // The ratio is output size over upload size, so 200 bytes for an upload of 1000 give 0.2;
        // an empty upload gets 1.0 instead of a division by zero.
        nlohmann::ordered_json record = {
            {"input", {{"size", request.body.size()}, {"type", outputType.toStdString()}}},
            {"output",
             {{"size", outputBytes.size()},
              {"type", outputType.toStdString()},
              {"ratio", request.bodySize > 0 ? double(outputBytes.size()) / double(request.bodySize)
                                              : 1.0},
              {"url", outputUrl.toStdString()}}}};
        ScriptedResponse response =
            ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()))
                .withHeader("Location", outputUrl.toUtf8());
        if (m_uploadsReportCount)
            response.withHeader("Compression-Count", QByteArray::number(m_compressionCount));
        return response;
    };
    auto options = [this, apiKey, outputBytes, outputType, served](const RecordedRequest &request,
                                                                    const QString &id) {
        if (!authorizes(request, apiKey))
            return unauthorized();
        bool numeric = false;
        const int n = id.toInt(&numeric);
        // Valid numbers run from 1 to the uploads accepted so far: after two uploads, 1 and 2
        // exist, while 0, 3 and "abc" get 404.
        if (!numeric || n < 1 || n > *served)
            return refusal(404, "NotFound", QStringLiteral("no output %1").arg(id));
        QString why;
        const std::optional<OptionsRequest> asked = OptionsRequest::parse(request.body, &why);
        if (!asked)
            return refusal(400, "BadRequest", why);

        QByteArray type = outputType;
        QByteArray bytes = outputBytes;
        if (!asked->types.isEmpty()) {
            // The smallest of the types asked; a tie goes to the first.
            type.clear();
            for (const QByteArray &candidate : asked->types) {
                const QByteArray candidateBytes = m_outputsByType.value(candidate, outputBytes);
                // The empty type makes the first candidate win whatever its size. With 100 script
                // bytes, a PNG of 120 and a WebP of 110, PNG is taken first although 120 exceeds
                // 100, then WebP replaces it.
                if (type.isEmpty() || candidateBytes.size() < bytes.size()) {
                    type = candidate;
                    bytes = candidateBytes;
                }
            }
        }
        // Added before the header is written, so the answer includes its own cost: an upload and
        // then a resize with convert take the count from 0 to 1 to 3.
        m_compressionCount += asked->compressions();
        const QSize size = asked->resultSize(m_sourceImageSize);
        ScriptedResponse response = ScriptedResponse::make(200, bytes, type)
            .withHeader("Image-Width", QByteArray::number(size.width()))
            .withHeader("Image-Height", QByteArray::number(size.height()))
            .withHeader("Compression-Count", QByteArray::number(m_compressionCount));
        // The fault comes before the pacing, because the halves are measured on the body that is
        // really sent.
        response = withDownloadFault(response, m_downloadFault);
        paceDownload(response);
        return response;
    };
    setHandler([this, outputBytes, outputType, shrink, options,
                shrinkDelayMs](const RecordedRequest &request) {
        const QString path = request.path();
        if (request.method == "POST" && path == QLatin1String("/shrink")) {
            ScriptedResponse response = shrink(request);
            // Refusals are delayed as well, 401 included.
            response.delayMs = shrinkDelayMs;
            return response;
        }
        static const QLatin1String output("/output/");
        // The output number is not checked for a GET: any path below /output/ serves the same
        // image, even before the first upload.
        if (request.method == "GET" && path.startsWith(output)) {
            ScriptedResponse response =
                withDownloadFault(ScriptedResponse::make(200, outputBytes, outputType), m_downloadFault);
            paceDownload(response);
            return response;
        }
        if (request.method == "POST" && path.startsWith(output))
            return options(request, path.mid(output.size()));
        return ScriptedResponse::make(404, "not found\n");
    });
}

ScriptedResponse TestService::withDownloadFault(ScriptedResponse image, DownloadFault fault)
{
    // Overwrites a Content-Type that is there; it adds none when the response has no such header.
    auto setType = [&image](const QByteArray &type) {
        for (auto &[name, value] : image.headers) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                value = type;
        }
    };
    switch (fault) {
    case DownloadFault::None:
    // This fault lies in the upload record, where the script's shrink step applies it, so the
    // image passes unchanged.
    case DownloadFault::PlainHttpUrl:
        break;
    case DownloadFault::EmptyBody:
        image.body.clear();
        break;
    case DownloadFault::ShortBody:
        image.body.truncate(image.body.size() / 2);
        break;
    case DownloadFault::LongBody:
        image.body.append(QByteArray(100, '\0'));
        break;
    case DownloadFault::HtmlPage:
        image.body = "<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>"
                     "<body><p>We will be back shortly.</p></body></html>\n";
        setType("text/html; charset=utf-8");
        break;
    case DownloadFault::WrongType:
        setType("application/octet-stream");
        break;
    case DownloadFault::WrongSignature:
        // Both sides are cut to the body's size to keep the length: a 4-byte body becomes "GIF8".
        image.body.replace(0, qMin<qsizetype>(6, image.body.size()), QByteArray("GIF89a").left(image.body.size()));
        break;
    }
    return image;
}

void TestService::paceDownload(ScriptedResponse &response) const
{
    if (m_downloadHalfDelayMs <= 0 || response.body.isEmpty())
        return;
    // Rounds up so that there are at most two pieces: 101 bytes go as 51 and 50, where rounding
    // down would leave a third piece of one byte. It also keeps a 1-byte body from getting piece
    // size 0, which means the default size.
    response.pieceSize = (response.body.size() + 1) / 2;
    response.pieceIntervalMs = m_downloadHalfDelayMs;
    response.firstPieceAtOnce = true;
}

void TestService::setMaxConcurrentShrinks(int n)
{
    // A negative n counts as no limit. Lowering the limit does not touch uploads already in
    // flight; it only holds back new ones.
    m_gate->limit = qMax(0, n);
}

int TestService::peakConcurrentShrinks() const
{
    return m_gate->peak;
}

int TestService::rejectedShrinks() const
{
    return m_gate->rejected;
}

void TestService::resetShrinkCounts()
{
    m_gate->peak = m_gate->inFlight;
    m_gate->rejected = 0;
}

void TestService::record(const RecordedRequest &request)
{
    // Only the stored copy loses its body; the signal's receivers and the handler still get the
    // full request.
    RecordedRequest stored = request;
    if (!m_keepBodies)
        stored.body.clear();
    m_requests.append(stored);
    emit requestReceived(request);
}

std::optional<ScriptedResponse> TestService::answerHead(const RecordedRequest &head)
{
    // No answer means that the request goes on as usual, with its body read before answer() is
    // asked. Setting an empty handler therefore switches this off.
    if (!m_headHandler)
        return std::nullopt;
    return m_headHandler(head);
}

ScriptedResponse TestService::answer(const RecordedRequest &request, std::shared_ptr<void> &inFlight)
{
    // Recorded before anything is decided, so redirects and 503s show up in requests() too.
    record(request);

    // /_redirect/<n>/<status>/<rest>: n more redirects, then /<rest>.
    static const QRegularExpression redirect(QStringLiteral("^/_redirect/(\\d+)/(\\d+)/(.*)$"));
    // Matches the whole target, not just the path, so a query string survives every hop.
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
    if (request.method == "POST" && request.path() == QLatin1String("/shrink")) {
        // With a limit of 2 and two uploads in flight, the third is refused. It gets no token, so
        // it raises neither the in-flight count nor the peak.
        if (m_gate->limit > 0 && m_gate->inFlight >= m_gate->limit) {
            ++m_gate->rejected;
            return refusal(503, "ServiceUnavailable",
                           QStringLiteral("Too many uploads at once; try again shortly."));
        }
        // The token goes to the caller, which decides when the upload stops counting. It is taken
        // before the handler runs, so uploads the handler refuses count as well.
        inFlight = std::make_shared<InFlightShrink>(m_gate);
    }
    return m_handler(request);
}

void TestService::acceptPending()
{
    // One signal may stand for several queued sockets, so the queue is emptied each time.
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        m_connections.append(new ServiceConnection(socket, this));
    }
}

void TestService::connectionClosed(ServiceConnection *connection)
{
    // Keeps setCertificate() from retiring a connection that is already gone. The object itself is
    // not deleted here.
    m_connections.removeOne(connection);
}

void TestService::socketAccepted(QSslSocket *socket)
{
    m_open.insert(socket);
    ++m_accepted;
    m_peak = qMax(m_peak, int(m_open.size()));
    // Whichever comes first; a socket whose handshake fails is only ever destroyed.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { socketEnded(socket); });
    // A normal connection reports its end twice, by disconnecting and by being destroyed; the
    // second removal finds nothing and does no harm. By the time destroyed is emitted only the
    // QObject part is left, which is why the set holds QObject pointers and never looks into them.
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
