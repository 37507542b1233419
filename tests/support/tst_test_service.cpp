// SPDX-License-Identifier: GPL-3.0-or-later
// The local HTTPS service itself, driven by a plain QSslSocket client that speaks HTTP/1.1 by
// hand, so each byte on the wire is the test's choice.
#include "TestService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// Drives a TestService in the test's own process, and in the last two tests the service program in
// a separate one, then compares what reached the client with what the service recorded and
// counted. A Client gathers incoming bytes in received, and waitResponses() cuts whole responses
// off its front into responses, so tests can look at raw bytes or at parsed answers. The
// in-process service and its clients run on one event loop, so waits must keep that loop turning
// (qWaitFor, QTRY_) and never block. The metatype declarations let data rows carry these types.
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(std::optional<ScriptedResponse>)
Q_DECLARE_METATYPE(TestService::DownloadFault)

namespace {

constexpr int Generous = 20000; // ms; only ever an upper bound on waiting

// Bytes that do not compress, different for each seed.
QByteArray patternBytes(qsizetype size, quint32 seed = 1)
{
    // The same size and seed give the same bytes on each call, so a test can compute the expected
    // body again instead of keeping it: patternBytes(300 * 1024, 7) is both sent and compared with
    // the recorded body.
    QRandomGenerator generator(seed);
    // Leaving the array uninitialised is fine only because the loop below writes every byte of it.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Joins the parts as they are, so headers must be whole lines that each end in CRLF, or be empty.
// request("GET", "/ccc") gives the request line, a Host line and the blank line, nothing more.
QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                   const QByteArray &headers = {})
{
    QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
    // A POST without a body still says Content-Length: 0, while a GET without one says nothing.
    // The length is what tells the service where a pipelined request ends and the next begins.
    if (!body.isEmpty() || method == "POST")
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// One parsed answer. Headers keep the order and spelling they arrived in; status stays 0 when the
// first line holds no number.
struct Response
{
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Names match in any letter case and the first match wins. A header that did not come gives a
    // null array, which is what the isNull() checks in the tests rely on.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// Takes one whole response off the front of bytes; none until all of it is there. A body
// that only the end of the connection delimits is whole once the connection has closed.
std::optional<Response> takeResponse(QByteArray &bytes, bool closed)
{
    // Until the blank line after the headers is in, nothing can be parsed. Each early return
    // leaves bytes untouched, so the caller can simply try again from the front when more has
    // arrived.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    Response response;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    response.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Only the first colon separates name and value, so a value with colons of its own, such
        // as a Location url with a port, stays whole.
        const qsizetype colon = line.indexOf(':');
        response.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Skips the four bytes of the blank line. From here on pos marks the end of what belongs to
    // this response, and only the bytes before it are removed at the end.
    qsizetype pos = end + 4;
    const QByteArray length = response.header("Content-Length");
    // A length decides before any other framing. It is tested for null, not for zero: with
    // Content-Length: 0 the response is whole as soon as its head is.
    if (!length.isNull()) {
        const qsizetype size = length.toLongLong();
        if (bytes.size() - pos < size)
            return std::nullopt;
        response.body = bytes.mid(pos, size);
        pos += size;
    } else if (response.header("Transfer-Encoding") == "chunked") {
        // At the top of each round pos stands on a chunk's size line, which is hexadecimal. For
        // "5\r\nhello\r\n0\r\n\r\n" the first line ends at 1, so pos moves to 1 + 2 + 5 + 2 = 10;
        // the zero chunk's line ends at 11 and pos becomes 15, the full length.
        for (;;) {
            const qsizetype lineEnd = bytes.indexOf("\r\n", pos);
            if (lineEnd < 0)
                return std::nullopt;
            const qsizetype size = bytes.mid(pos, lineEnd - pos).toLongLong(nullptr, 16);
            // Asks for the chunk's data and the CRLF behind it. Coming up short drops the body
            // built so far, and the next call decodes all chunks again from the first.
            if (bytes.size() < lineEnd + 2 + size + 2)
                return std::nullopt;
            pos = lineEnd + 2 + size + 2;
            // The zero chunk ends the body. Its two extra bytes are the closing blank line,
            // already counted into pos, so they are not left in front of the next response.
            if (size == 0)
                break;
            response.body += bytes.mid(lineEnd + 2, size);
        }
    } else {
        // With neither a length nor chunks, more of the body may come for as long as the
        // connection is open.
        if (!closed)
            return std::nullopt;
        response.body = bytes.mid(pos);
        pos = bytes.size();
    }
    // Removes just this response. With pipelined answers the next one then starts at the front,
    // where the next call expects it.
    bytes.remove(0, pos);
    return response;
}

// A TLS client that trusts the test root and keeps whatever arrives.
class Client
{
public:
    // The signal handlers fill received whenever the event loop runs, so a client goes on
    // collecting while the test waits for the service or for another client.
    Client()
    {
        QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] { received += socket.readAll(); });
        // An orderly close by the service also arrives here, as a remote-host-closed error, so
        // failed alone does not tell a reset from a close.
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, &socket, [this] { failed = true; });
        // Picks up what is still unread when the connection ends, so that the last bytes of an
        // answer are in received by the time a test sees the socket closed.
        QObject::connect(&socket, &QAbstractSocket::disconnected, &socket,
                         [this] { received += socket.readAll(); });
    }
    // The socket signals on its way out; nothing here may listen by then.
    ~Client() { socket.disconnect(); }

    // Returns true only once the TLS handshake has succeeded. A certificate the client does not
    // trust ends in an error and gives false, which the certificate test uses as its expected
    // result.
    bool open(quint16 port)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Replaces the system's roots, so that nothing but the test root is trusted. It has to be
        // set before connecting, because the handshake uses the configuration in place when it
        // starts.
        config.setCaCertificates(QSslCertificate::fromPath(TestService::caFile()));
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        // Watching failed as well lets a refused handshake return at once instead of using up the
        // whole time limit.
        const bool settled = QTest::qWaitFor([this] { return socket.isEncrypted() || failed; }, Generous);
        // Kept now because the socket no longer reports its port after it has disconnected, and
        // failsWithoutAnswer() looks the connection up by that port afterwards.
        localPort = socket.localPort();
        return settled && socket.isEncrypted();
    }

    // A socket that has not connected yet is in this state too, so it means the end of a
    // connection only after open().
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    bool waitClosed() { return QTest::qWaitFor([this] { return closed(); }, Generous); }

    // Moves every whole response received so far to responses.
    void collect()
    {
        // Several pipelined responses may be waiting, hence the loop. Passing closed() lets a body
        // that ends with the connection count as whole once the connection is gone.
        while (std::optional<Response> response = takeResponse(received, closed()))
            responses.append(*response);
    }

    // The count is the total since the client was made, not the number of new ones: after one
    // answer, waiting for the next takes waitResponses(2).
    bool waitResponses(qsizetype count)
    {
        return QTest::qWaitFor([&] {
            collect();
            // Stops early when the connection is closed and no bytes are left to parse, since
            // nothing more can come. The second comparison, outside the wait, then tells that case
            // from success.
            return responses.size() >= count || (closed() && received.isEmpty());
        }, Generous) && responses.size() >= count;
    }

    QSslSocket socket;
    QByteArray received;
    QList<Response> responses;
    bool failed = false;
    quint16 localPort = 0;
};

// Whether the kernel still holds the service's end of a connection, as it does for a while
// after an orderly close (FIN_WAIT, TIME_WAIT) and never after a reset.
bool serviceEndRemains(quint16 servicePort, quint16 clientPort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    // The QVERIFY macros return without a value on failure and so do not fit a function that
    // returns bool; qFatal ends the run instead.
    if (!table.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/net/tcp");
    const QList<QByteArray> rows = table.readAll().split('\n');
    // Row 0 holds the column titles. The empty piece after the last line feed has too few fields
    // and is skipped below.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> fields = rows[i].simplified().split(' ');
        if (fields.size() < 3)
            continue;
        // Field 0 is the row number, 1 the local and 2 the remote address, each written as
        // address:port in hexadecimal. "0100007F:1F90" stands for port 8080 (0x1F90).
        const quint16 local = fields[1].split(':').value(1).toUShort(nullptr, 16);
        const quint16 remote = fields[2].split(':').value(1).toUShort(nullptr, 16);
        // Looks from the service's side. The client's own end of the same connection has the two
        // ports the other way round and so does not match.
        if (local == servicePort && remote == clientPort)
            return true;
    }
    return false;
}

ScriptedResponse withFraming(ScriptedResponse response, ScriptedResponse::Framing framing)
{
    response.framing = framing;
    return response;
}

// The request header line for the key; none for an empty key.
QByteArray basicAuth(const QByteArray &key)
{
    // The user name is fixed as "api" and the key takes the password's place. The line ends in
    // CRLF, so it can go straight into request()'s headers, with other lines added after it.
    return key.isEmpty() ? QByteArray()
                         : "Authorization: Basic " + ("api:" + key).toBase64() + "\r\n";
}

// The body is no image, yet with the right key the tests expect 201 for it. Another key produces
// an upload or request the script can turn down.
QByteArray upload(const QByteArray &key = "key")
{
    return request("POST", "/shrink", "input", basicAuth(key));
}

// The options script's images: PNG is the record's output, the others come per type.
const QByteArray PngOutput = "png:0123456789";
// The lengths decide the convert rows: PNG has 14 bytes, JPEG and WebP 9 each, AVIF 6. PNG has no
// entry here, so asking for it falls back to the script's own output. Changing a length can change
// which type wins.
const QMap<QByteArray, QByteArray> OutputsByType = {
    {"image/jpeg", "jpeg:0123"},
    {"image/webp", "webp:0123"}, // as small as JPEG
    {"image/avif", "avif:0"},
};
// The upload in startWithUpload() raises this to 101, so the options tests count on from 101.
constexpr qint64 CountAtStart = 100;

// A service with the script for options requests, and a client that has uploaded once.
void startWithUpload(TestService &service, Client &client)
{
    // A failed check leaves only this function, not the test that called it. Callers must
    // therefore look at QTest::currentTestFailed() before they go on.
    QVERIFY(service.start());
    service.useTinyLikeScript(QStringLiteral("key"), PngOutput, "image/png");
    service.setOutputBytesByType(OutputsByType);
    service.setSourceImageSize(QSize(800, 600));
    // Setting a start value also makes upload answers carry Compression-Count, which the last
    // check here needs.
    service.setCompressionCount(CountAtStart);
    QVERIFY(client.open(service.port()));
    // This one accepted upload is what makes /output/1 exist; /output/2 stays unknown to the
    // service.
    client.socket.write(upload());
    QVERIFY(client.waitResponses(1));
    QCOMPARE(client.responses.first().status, 201);
    QCOMPARE(client.responses.first().header("Compression-Count"),
             QByteArray::number(CountAtStart + 1));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data fills its
// table of rows first. Each row builds its own service or program and its own clients, so counts
// and recorded requests do not carry over between rows.
class TestServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void servesRequestsOnOneConnection_data();
    void servesRequestsOnOneConnection();
    void closesAfterAnswer_data();
    void closesAfterAnswer();
    void closesIdleConnections();
    void countsConnections();
    void certificateChangeClosesConnections_data();
    void certificateChangeClosesConnections();
    void failsWithoutAnswer_data();
    void failsWithoutAnswer();
    void stallsUntilDestroyed();
    void headHandlerActsMidBody_data();
    void headHandlerActsMidBody();
    void delaysShrinkAnswers();
    void optionsRequestServesImage_data();
    void optionsRequestServesImage();
    void optionsRequestRefused_data();
    void optionsRequestRefused();
    void plainDownloadNeedsNoKeyAndCostsNothing();
    void downloadFaults_data();
    void downloadFaults();
    void limitsConcurrentShrinks_data();
    void limitsConcurrentShrinks();
    void splitsDownloads_data();
    void splitsDownloads();
    void programServes_data();
    void programServes();
    void programRejectsArguments_data();
    void programRejectsArguments();
};

void TestServiceTest::servesRequestsOnOneConnection_data()
{
    QTest::addColumn<bool>("pipelined");
    // A value put into a row must have exactly the column's type, hence qsizetype(100) below: a
    // plain 100 would be an int and stop the test.
    QTest::addColumn<qsizetype>("answerSize");
    QTest::addColumn<ScriptedResponse::Framing>("framing");

    // Answers larger than the send window make the second one wait behind the first.
    QTest::newRow("in turn") << false << qsizetype(100) << ScriptedResponse::Framing::ContentLength;
    QTest::newRow("in turn, chunked") << false << qsizetype(100) << ScriptedResponse::Framing::Chunked;
    QTest::newRow("pipelined") << true << qsizetype(100) << ScriptedResponse::Framing::ContentLength;
    QTest::newRow("pipelined, chunked") << true << qsizetype(100) << ScriptedResponse::Framing::Chunked;
    // 3 << 20 is 3 MiB per answer.
    QTest::newRow("pipelined, large answers")
        << true << qsizetype(3 << 20) << ScriptedResponse::Framing::ContentLength;
}

// Sends three requests over one connection, either all at once or each after the previous answer,
// and expects the answers in request order, the requests recorded in the same order, and the
// connection still open at the end.
void TestServiceTest::servesRequestsOnOneConnection()
{
    QFETCH(bool, pipelined);
    QFETCH(qsizetype, answerSize);
    QFETCH(ScriptedResponse::Framing, framing);

    TestService service;
    QVERIFY(service.start());
    service.setHandler([&](const RecordedRequest &request) {
        // The length of the target seeds the body, so /a, /bb and /ccc use seeds 2, 3 and 4 and no
        // two answers are alike. An answer that came out of order or was mixed with another would
        // fail the comparison. Targets added here need lengths of their own.
        return withFraming(ScriptedResponse::make(200, patternBytes(answerSize, request.target.size())
                                                           + request.target),
                           framing);
    });
    // Covers a short body, one of 300 KiB that arrives over many reads, and a request with no body
    // at all, whose recorded size must be 0.
    const QList<QByteArray> requests = {
        request("POST", "/a", "first body"),
        request("POST", "/bb", patternBytes(300 * 1024, 7)),
        request("GET", "/ccc"),
    };

    Client client;
    QVERIFY(client.open(service.port()));
    if (pipelined) {
        client.socket.write(requests.join());
        QVERIFY(client.waitResponses(requests.size()));
    } else {
        for (qsizetype i = 0; i < requests.size(); ++i) {
            client.socket.write(requests[i]);
            QVERIFY(client.waitResponses(i + 1));
        }
    }

    const QList<QByteArray> targets = {"/a", "/bb", "/ccc"};
    QCOMPARE(client.responses.size(), targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Response &response = client.responses[i];
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, patternBytes(answerSize, targets[i].size()) + targets[i]);
        // Connections persist by default in HTTP/1.1, so an answer that keeps one open carries no
        // Connection header.
        QVERIFY(response.header("Connection").isNull());
    }
    const QList<RecordedRequest> recorded = service.requests();
    QCOMPARE(recorded.size(), targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i)
        QCOMPARE(recorded[i].target, targets[i]);
    QCOMPARE(recorded[0].body, QByteArray("first body"));
    QCOMPARE(recorded[1].body, patternBytes(300 * 1024, 7));
    QCOMPARE(recorded[2].bodySize, qint64(0));

    // A single accept for three answers shows that they all shared one connection and none was
    // quietly reopened.
    QCOMPARE(service.acceptedConnections(), 1);
    QVERIFY(!client.closed());
    QCOMPARE(service.openConnections(), 1);
}

void TestServiceTest::closesAfterAnswer_data()
{
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<QByteArray>("requestHeaders");
    // Compared with the raw bytes behind the head, so it is what actually crossed the wire, not
    // the body the answer was made with.
    QTest::addColumn<QByteArray>("bodyReceived");

    const QByteArray body = "0123456789";
    ScriptedResponse untilClose = ScriptedResponse::make(200, body);
    untilClose.framing = ScriptedResponse::Framing::Close;
    QTest::newRow("body ends with the connection") << untilClose << QByteArray() << body;

    ScriptedResponse cut = ScriptedResponse::make(200, body);
    // The connection ends after 4 of the 10 body bytes, so the client is left with "0123".
    cut.cutAfter = 4;
    QTest::newRow("cut") << cut << QByteArray() << body.left(4);

    QTest::newRow("request asks to close")
        << ScriptedResponse::make(200, body) << QByteArray("Connection: close\r\n") << body;

    ScriptedResponse closeAfter = ScriptedResponse::make(200, body);
    closeAfter.closeAfter = true;
    QTest::newRow("answer closes") << closeAfter << QByteArray() << body;
}

// Reads client.received directly and never collects responses, because a cut body would not parse
// as a whole one and because anything sent after the first answer has to show up in the
// comparison.
void TestServiceTest::closesAfterAnswer()
{
    QFETCH(ScriptedResponse, response);
    QFETCH(QByteArray, requestHeaders);
    QFETCH(QByteArray, bodyReceived);

    TestService service;
    QVERIFY(service.start());
    service.setHandler([&](const RecordedRequest &) { return response; });

    Client client;
    QVERIFY(client.open(service.port()));
    // A second request right behind the first must go unanswered.
    client.socket.write(request("GET", "/first", {}, requestHeaders) + request("GET", "/second"));
    QVERIFY(client.waitClosed());

    const qsizetype headEnd = client.received.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    QVERIFY(client.received.startsWith("HTTP/1.1 200 "));
    // Two bytes past headEnd take in the CRLF that ends the last header line, so the search also
    // finds Connection when it is the last header.
    QVERIFY(client.received.left(headEnd + 2).contains("\r\nConnection: close\r\n"));
    // An exact match, so even a single byte of an answer to /second would fail it.
    QCOMPARE(client.received.mid(headEnd + 4), bodyReceived);
    QCOMPARE(service.requests().size(), 1);
    // The service learns of the end through its own events, which may come after the client's, so
    // the count is polled instead of read once.
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 0, Generous);
}

// Covers three ways to be idle: after an answer, before any request, and in the middle of a
// request's head. The last two must be closed without a single byte being sent.
void TestServiceTest::closesIdleConnections()
{
    TestService service;
    QVERIFY(service.start());
    service.setIdleTimeoutMs(300);
    service.setHandler([](const RecordedRequest &) { return ScriptedResponse::make(200, "ok"); });

    Client answered;
    QVERIFY(answered.open(service.port()));
    answered.socket.write(request("GET", "/"));
    QVERIFY(answered.waitResponses(1));
    Client silent;
    QVERIFY(silent.open(service.port()));
    Client midHead;
    QVERIFY(midHead.open(service.port()));
    // The blank line that would end the head is left out on purpose, so the service goes on
    // waiting for the rest of the request.
    midHead.socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");

    QVERIFY(answered.waitClosed());
    QVERIFY(silent.waitClosed());
    QVERIFY(midHead.waitClosed());
    QCOMPARE(answered.responses.size(), 1);
    QVERIFY(silent.received.isEmpty());
    QVERIFY(midHead.received.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 0, Generous);
}

void TestServiceTest::countsConnections()
{
    TestService service;
    QVERIFY(service.start());
    service.setHandler([](const RecordedRequest &) { return ScriptedResponse::make(200, "ok"); });

    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<Client>());
        QVERIFY(clients.back()->open(service.port()));
    }
    for (const auto &client : clients)
        client->socket.write(request("GET", "/"));
    for (const auto &client : clients)
        QVERIFY(client->waitResponses(1));
    QCOMPARE(service.openConnections(), 5);
    QCOMPARE(service.peakConnections(), 5);
    QCOMPARE(service.acceptedConnections(), 5);

    // Two of five leave: the open count falls to 3 while the peak keeps the 5 it reached.
    clients[0]->socket.disconnectFromHost();
    clients[1]->socket.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 3, Generous);
    QCOMPARE(service.peakConnections(), 5);

    // After the reset the peak starts from the 3 still open and the accepted count from 0, so the
    // bare connection below brings them to 4 and 1.
    service.resetPeakConnections();
    QCOMPARE(service.peakConnections(), 3);
    QCOMPARE(service.acceptedConnections(), 0);

    // Counted from accept: this one never even starts its handshake.
    QTcpSocket bare;
    bare.connectToHost(QHostAddress::LocalHost, service.port());
    QTRY_COMPARE_WITH_TIMEOUT(service.acceptedConnections(), 1, Generous);
    QCOMPARE(service.openConnections(), 4);
    QCOMPARE(service.peakConnections(), 4);
    // Drops the connection before any TLS. The service has to take it off the open count all the
    // same.
    bare.abort();
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 3, Generous);

    // Destroying the clients closes their sockets. Open falls to 0, but the peak stays at 3 + 1 =
    // 4 and accepted stays at 1, as closing changes neither.
    clients.clear();
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 0, Generous);
    QCOMPARE(service.peakConnections(), 4);
    QCOMPARE(service.acceptedConnections(), 1);
}

void TestServiceTest::certificateChangeClosesConnections_data()
{
    QTest::addColumn<TestService::Certificate>("certificate");
    QTest::addColumn<bool>("changes");

    // Setting the certificate already in use must leave open connections alone; this row then goes
    // on to use the old one again.
    QTest::newRow("unchanged") << TestService::Certificate::Trusted << false;
    QTest::newRow("changed") << TestService::Certificate::Untrusted << true;
}

void TestServiceTest::certificateChangeClosesConnections()
{
    QFETCH(TestService::Certificate, certificate);
    QFETCH(bool, changes);

    TestService service;
    QVERIFY(service.start());
    service.setHandler([](const RecordedRequest &) { return ScriptedResponse::make(200, "ok"); });
    Client client;
    QVERIFY(client.open(service.port()));
    client.socket.write(request("GET", "/before"));
    QVERIFY(client.waitResponses(1));

    service.setCertificate(certificate);
    Client later;
    // A new connection meets the certificate set just before, so it opens exactly when the
    // certificate is still the trusted one.
    QCOMPARE(later.open(service.port()), !changes);
    if (changes) {
        // The first client has had its answer and is idle, so the change closes its connection
        // without another request.
        QVERIFY(client.waitClosed());
        QCOMPARE(service.requests().size(), 1);
        return;
    }
    client.socket.write(request("GET", "/after"));
    QVERIFY(client.waitResponses(2));
    QCOMPARE(client.responses[1].body, QByteArray("ok"));
    QCOMPARE(service.requests().size(), 2);
}

void TestServiceTest::failsWithoutAnswer_data()
{
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<bool>("reset");

    QTest::newRow("reset") << ScriptedResponse::reset() << true;
    QTest::newRow("close") << ScriptedResponse::closeWithoutAnswer() << false;
    ScriptedResponse lateReset = ScriptedResponse::reset();
    // With a delay the request is taken in and recorded at once, but the connection must last
    // until the time is up.
    lateReset.delayMs = 300;
    QTest::newRow("reset after a delay") << lateReset << true;
    ScriptedResponse lateClose = ScriptedResponse::closeWithoutAnswer();
    lateClose.delayMs = 300;
    QTest::newRow("close after a delay") << lateClose << false;
}

void TestServiceTest::failsWithoutAnswer()
{
    QFETCH(ScriptedResponse, response);
    QFETCH(bool, reset);

    TestService service;
    QVERIFY(service.start());
    service.setHandler([&](const RecordedRequest &) { return response; });

    Client client;
    QVERIFY(client.open(service.port()));
    // The clock starts before the request is written, so the time measured includes the service's
    // whole delay and cannot come out shorter than it.
    QElapsedTimer elapsed;
    elapsed.start();
    client.socket.write(request("POST", "/shrink", "body"));
    QVERIFY(client.waitClosed());

    QVERIFY(elapsed.elapsed() >= response.delayMs);
    // True for a reset and for an orderly close alike; only the kernel's table, checked below,
    // tells the two apart.
    QVERIFY(client.failed);
    QVERIFY(client.received.isEmpty());
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(service.requests().first().body, QByteArray("body"));
    // This has to run soon after the close, because the kernel forgets an orderly closed
    // connection after a while, and the row would then look like a reset.
    QCOMPARE(serviceEndRemains(service.port(), client.localPort), !reset);
    QTRY_COMPARE_WITH_TIMEOUT(service.openConnections(), 0, Generous);
}

void TestServiceTest::stallsUntilDestroyed()
{
    auto service = std::make_unique<TestService>();
    QVERIFY(service->start());
    // Idling is not stalling: a stalled connection outlives the idle time.
    service->setIdleTimeoutMs(100);
    service->setHandler([](const RecordedRequest &request) {
        // Only a POST stalls, so an answer to the later GET would show that the service had begun
        // to read the stalled connection again.
        return request.method == "POST" ? ScriptedResponse::stall() : ScriptedResponse::make(200);
    });

    Client stalled;
    QVERIFY(stalled.open(service->port()));
    stalled.socket.write(request("POST", "/shrink", "body"));
    Client handshaking; // destroyed mid-handshake, too
    // Connects without starting TLS, so the service is still waiting for the handshake when it is
    // destroyed.
    handshaking.socket.connectToHost(QStringLiteral("127.0.0.1"), service->port());
    QTRY_COMPARE_WITH_TIMEOUT(service->requests().size(), 1, Generous);
    QTRY_COMPARE_WITH_TIMEOUT(service->openConnections(), 2, Generous);

    // Eight times the idle time of 100 ms, so a stalled connection wrongly treated as idle would
    // be closed by now.
    QTest::qWait(800);
    stalled.socket.write(request("GET", "/ignored"));
    // Silence cannot be polled for, so the service simply gets some time in which it could have
    // answered or recorded the GET.
    QTest::qWait(200);
    QVERIFY(stalled.received.isEmpty());
    QVERIFY(!stalled.closed());
    QCOMPARE(service->requests().size(), 1);

    // Destroying the service must end both connections, the stalled one and the one still in its
    // handshake, and the stalled one without any answer.
    service.reset();
    QVERIFY(stalled.waitClosed());
    QVERIFY(handshaking.waitClosed());
    QVERIFY(stalled.received.isEmpty());
}

void TestServiceTest::headHandlerActsMidBody_data()
{
    QTest::addColumn<std::optional<ScriptedResponse>>("early");

    QTest::newRow("reset") << std::optional(ScriptedResponse::reset());
    QTest::newRow("answer") << std::optional(ScriptedResponse::make(413, "too large"));
    // The control row: the head handler sees the request but lets it pass, so the body is read to
    // its end and the ordinary handler answers.
    QTest::newRow("none") << std::optional<ScriptedResponse>();
}

void TestServiceTest::headHandlerActsMidBody()
{
    QFETCH(std::optional<ScriptedResponse>, early);

    TestService service;
    QVERIFY(service.start());
    QList<RecordedRequest> heads;
    service.setHeadHandler([&](const RecordedRequest &head) -> std::optional<ScriptedResponse> {
        heads.append(head);
        // Only /shrink is answered early. The later GET of /after returns none here and so goes on
        // to the ordinary handler.
        return head.path() == QLatin1String("/shrink") ? early : std::nullopt;
    });
    service.setHandler([](const RecordedRequest &request) {
        return ScriptedResponse::make(200, request.target);
    });

    // Far more than the socket buffers hold, so most of it is still to come at the head.
    const QByteArray body = patternBytes(48 << 20, 3);
    Client client;
    QVERIFY(client.open(service.port()));
    client.socket.write(request("POST", "/shrink", body));
    // In the early rows the request is recorded while the body is still being sent, in the row
    // without an early answer only after all of it has come.
    QTRY_COMPARE_WITH_TIMEOUT(service.requests().size(), 1, Generous);

    QCOMPARE(heads.size(), 1);
    QCOMPARE(heads.first().method, QByteArray("POST"));
    QCOMPARE(heads.first().header("Content-Length"), QByteArray::number(body.size()));
    const RecordedRequest recorded = service.requests().first();
    QCOMPARE(recorded.bodySize, recorded.body.size());
    // What was recorded must be an unbroken start of the body, however many bytes had come in when
    // the head handler acted.
    QVERIFY(recorded.body == body.left(recorded.body.size()));

    if (!early) {
        QCOMPARE(recorded.bodySize, body.size());
        QVERIFY(client.waitResponses(1));
        QCOMPARE(client.responses.first().status, 200);
        return;
    }
    QVERIFY(recorded.bodySize < body.size());
    if (early->action == ScriptedResponse::Action::Reset) {
        QVERIFY(client.waitClosed());
        QVERIFY(client.failed);
        QVERIFY(client.received.isEmpty());
        return;
    }
    // Answered early: the rest of the body is dropped and the connection serves on.
    QVERIFY(client.waitResponses(1));
    QCOMPARE(client.responses.first().status, 413);
    QCOMPARE(client.responses.first().body, QByteArray("too large"));
    // Queued in the client behind whatever is left of the 48 MiB. The service can read this
    // request only if it dropped exactly the rest of the body, not a byte more or less.
    client.socket.write(request("GET", "/after"));
    QVERIFY(client.waitResponses(2));
    QCOMPARE(client.responses[1].status, 200);
    QCOMPARE(client.responses[1].body, QByteArray("/after"));
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(service.acceptedConnections(), 1);
}

void TestServiceTest::delaysShrinkAnswers()
{
    TestService service;
    QVERIFY(service.start());
    service.useTinyLikeScript(QStringLiteral("key"), "output", "image/png", 400);

    Client client;
    QVERIFY(client.open(service.port()));
    QElapsedTimer elapsed;
    elapsed.start();
    client.socket.write(request("POST", "/shrink", "input",
                                "Authorization: Basic " + QByteArray("api:key").toBase64() + "\r\n"));
    QVERIFY(client.waitResponses(1));
    QVERIFY(elapsed.elapsed() >= 400);
    QCOMPARE(client.responses.first().status, 201);
    // No count was set, so none is reported: clients that keep it would write it somewhere.
    QVERIFY(client.responses.first().header("Compression-Count").isNull());

    // Sent without an Authorization header: the output of the first upload can be fetched by
    // anyone who has its url.
    client.socket.write(request("GET", "/output/1"));
    QVERIFY(client.waitResponses(2));
    QCOMPARE(client.responses[1].body, QByteArray("output"));
    QCOMPARE(service.acceptedConnections(), 1);
}

void TestServiceTest::optionsRequestServesImage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QSize>("size");
    // What the request adds to the compression count: 1 for resize, 1 for convert, nothing for
    // preserve.
    QTest::addColumn<int>("compressions");

    // The source is 800x600.
    QTest::newRow("scale by width")
        << QByteArray(R"({"resize":{"method":"scale","width":400}})") << QByteArray("image/png")
        << QSize(400, 300) << 1;
    QTest::newRow("scale by height")
        << QByteArray(R"({"resize":{"method":"scale","height":150}})") << QByteArray("image/png")
        << QSize(200, 150) << 1;
    // A width above the source's 800 leaves the size at 800x600, yet the request still counts as
    // one compression.
    QTest::newRow("scale never enlarges")
        << QByteArray(R"({"resize":{"method":"scale","width":1600}})") << QByteArray("image/png")
        << QSize(800, 600) << 1;
    // The smaller ratio decides: 200/800 is 0.25 and 200/600 about 0.33, so both sides shrink to a
    // quarter, 200x150.
    QTest::newRow("fit")
        << QByteArray(R"({"resize":{"method":"fit","width":200,"height":200}})")
        << QByteArray("image/png") << QSize(200, 150) << 1;
    QTest::newRow("cover")
        << QByteArray(R"({"resize":{"method":"cover","width":300,"height":100}})")
        << QByteArray("image/png") << QSize(300, 100) << 1;
    // Twice as wide as the source, so the box shrinks by half to fit: 1600x100 becomes 800x50,
    // with its own proportions kept.
    QTest::newRow("thumb wider than the source")
        << QByteArray(R"({"resize":{"method":"thumb","width":1600,"height":100}})")
        << QByteArray("image/png") << QSize(800, 50) << 1;
    QTest::newRow("convert to one type")
        << QByteArray(R"({"convert":{"type":"image/webp"}})") << QByteArray("image/webp")
        << QSize(800, 600) << 1;
    // The type may be a list as well as a plain string. PNG has no bytes of its own per type, so
    // the record's output is served, and the conversion still counts.
    QTest::newRow("convert to the record's own type")
        << QByteArray(R"({"convert":{"type":["image/png"]}})") << QByteArray("image/png")
        << QSize(800, 600) << 1;
    // AVIF has 6 bytes and WebP 9, so AVIF wins although it is listed second.
    QTest::newRow("convert, smallest of a list")
        << QByteArray(R"({"convert":{"type":["image/webp","image/avif"]}})")
        << QByteArray("image/avif") << QSize(800, 600) << 1;
    QTest::newRow("convert, a tie goes to the first listed")
        << QByteArray(R"({"convert":{"type":["image/webp","image/jpeg"]}})")
        << QByteArray("image/webp") << QSize(800, 600) << 1;
    // JPEG and WebP tie at 9 bytes and beat PNG's 14, and JPEG comes first. AVIF is not among the
    // candidates, or its 6 bytes would have won.
    QTest::newRow("convert to any type: PNG, JPEG or WebP")
        << QByteArray(R"({"convert":{"type":"*/*"}})") << QByteArray("image/jpeg")
        << QSize(800, 600) << 1;
    QTest::newRow("convert to JPEG with a background")
        << QByteArray(R"({"convert":{"type":"image/jpeg"},"transform":{"background":"#ffffff"}})")
        << QByteArray("image/jpeg") << QSize(800, 600) << 1;
    QTest::newRow("preserve is free")
        << QByteArray(R"({"preserve":["copyright","creation","location"]})")
        << QByteArray("image/png") << QSize(800, 600) << 0;
    // The body is one JSON text written as two literals. Resize and convert count 1 each and
    // preserve nothing, so the count rises by 2; 400x400 around an 800x600 source gives 400x300.
    QTest::newRow("resize, convert and preserve")
        << QByteArray(R"({"resize":{"method":"fit","width":400,"height":400},)"
                      R"("convert":{"type":["image/avif","image/webp"]},"preserve":["location"]})")
        << QByteArray("image/avif") << QSize(400, 300) << 2;
}

void TestServiceTest::optionsRequestServesImage()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, type);
    QFETCH(QSize, size);
    QFETCH(int, compressions);

    TestService service;
    Client client;
    startWithUpload(service, client);
    // Without this the test would go on with a client that may not be connected, and bury the
    // first failure under others.
    if (QTest::currentTestFailed())
        return;

    const QByteArray headers = basicAuth("key") + "Content-Type: application/json\r\n";
    client.socket.write(request("POST", "/output/1", body, headers));
    QVERIFY(client.waitResponses(2));

    const Response &answer = client.responses[1];
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("Content-Type"), type);
    // Falls back in the same way as the service: a type missing from the map is served with the
    // script's own output.
    QCOMPARE(answer.body, OutputsByType.value(type, PngOutput));
    QCOMPARE(answer.header("Image-Width"), QByteArray::number(size.width()));
    QCOMPARE(answer.header("Image-Height"), QByteArray::number(size.height()));
    // For the row with resize, convert and preserve this is 100 + 1 + 2 = 103.
    const qint64 count = CountAtStart + 1 + compressions;
    QCOMPARE(answer.header("Compression-Count"), QByteArray::number(count));
    QCOMPARE(service.compressionCount(), count);

    const RecordedRequest recorded = service.requests().last();
    QCOMPARE(recorded.method, QByteArray("POST"));
    QCOMPARE(recorded.target, QByteArray("/output/1"));
    QCOMPARE(recorded.body, body);
    QCOMPARE(recorded.header("Authorization"), "Basic " + QByteArray("api:key").toBase64());
    QCOMPARE(recorded.header("Content-Type"), QByteArray("application/json"));
}

void TestServiceTest::optionsRequestRefused_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("messageHas"); // the message says what is wrong

    const QByteArray scale = R"({"resize":{"method":"scale","width":400}})";
    // The 400 rows differ only in body and message: the output exists and the key is right, so
    // nothing but the body can be the cause of the refusal.
    auto bad = [](const char *name, const QByteArray &body, const char *messageHas) {
        QTest::newRow(name) << QByteArray("/output/1") << QByteArray("key") << body << 400
                            << QString::fromLatin1(messageHas);
    };
    bad("scale with both sizes", R"({"resize":{"method":"scale","width":10,"height":10}})",
        "both");
    bad("fit with one size", R"({"resize":{"method":"fit","width":10}})", "a width and a height");
    bad("unknown method", R"({"resize":{"method":"stretch","width":10,"height":10}})",
        "stretch");
    bad("size zero", R"({"resize":{"method":"scale","width":0}})", "width");
    bad("size not an integer", R"({"resize":{"method":"scale","height":10.5}})", "height");
    bad("unknown key in resize", R"({"resize":{"method":"scale","width":10,"crop":true}})",
        "crop");
    bad("JPEG without a background", R"({"convert":{"type":"image/jpeg"}})", "background");
    // One unknown type refuses the whole request, even though the other one in the list could be
    // served.
    bad("unknown type", R"({"convert":{"type":["image/webp","image/gif"]}})", "image/gif");
    bad("unknown thing to preserve", R"({"preserve":["colour"]})", "colour");
    bad("unknown option", R"({"rotate":90})", "rotate");
    bad("not an object", R"([{"resize":{"method":"scale","width":10}}])", "object");
    bad("not JSON", "resize please", "JSON");

    QTest::newRow("no key") << QByteArray("/output/1") << QByteArray() << scale << 401
                            << QString("Credentials");
    QTest::newRow("another key") << QByteArray("/output/1") << QByteArray("other") << scale << 401
                                 << QString("Credentials");
    // Only one upload was made, so /output/1 is the only output there is. The key is right in this
    // row, which keeps the 404 apart from the 401 rows.
    QTest::newRow("output never handed out")
        << QByteArray("/output/2") << QByteArray("key") << scale << 404 << QString("2");
    QTest::newRow("not an output")
        << QByteArray("/output/x") << QByteArray("key") << scale << 404 << QString("x");
}

void TestServiceTest::optionsRequestRefused()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, messageHas);

    TestService service;
    Client client;
    startWithUpload(service, client);
    if (QTest::currentTestFailed())
        return;

    client.socket.write(request("POST", target, body, basicAuth(key)));
    QVERIFY(client.waitResponses(2));

    const Response &answer = client.responses[1];
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.header("Content-Type"), QByteArray("application/json"));
    // The last argument turns exceptions off: a body that is not JSON gives a value that is no
    // object, and the check below then fails and prints the body.
    const auto error = nlohmann::ordered_json::parse(answer.body.toStdString(), nullptr, false);
    QVERIFY2(error.is_object() && error["error"].is_string() && error["message"].is_string(),
             answer.body.constData());
    QVERIFY(!error["error"].get<std::string>().empty());
    const QString message = QString::fromStdString(error["message"].get<std::string>());
    QVERIFY2(message.contains(messageHas), qPrintable(message));
    QVERIFY(answer.header("Compression-Count").isNull());
    // Still 101: a refused request costs nothing, and its answer reports no count either.
    QCOMPARE(service.compressionCount(), CountAtStart + 1);
    QCOMPARE(service.requests().last().body, body);
}

void TestServiceTest::plainDownloadNeedsNoKeyAndCostsNothing()
{
    TestService service;
    Client client;
    startWithUpload(service, client);
    if (QTest::currentTestFailed())
        return;

    client.socket.write(request("GET", "/output/1"));
    QVERIFY(client.waitResponses(2));

    const Response &answer = client.responses[1];
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("Content-Type"), QByteArray("image/png"));
    QCOMPARE(answer.body, PngOutput);
    // The count and the image size belong to options answers alone, even on a service that has
    // been given a start value.
    QVERIFY(answer.header("Compression-Count").isNull());
    QVERIFY(answer.header("Image-Width").isNull());
    QCOMPARE(service.compressionCount(), CountAtStart + 1);
}

// Each way the script gets a download wrong, on the plain GET and the options answer alike.
void TestServiceTest::downloadFaults_data()
{
    using Fault = TestService::DownloadFault;
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("type");   // of the answer
    QTest::addColumn<QByteArray>("body");   // of the plain GET
    QTest::addColumn<QByteArray>("scheme"); // of the record's output url
    const QByteArray png = PngOutput;
    QTest::newRow("none") << Fault::None << QByteArray("image/png") << png << QByteArray("https");
    QTest::newRow("empty body") << Fault::EmptyBody << QByteArray("image/png") << QByteArray() << QByteArray("https");
    // Half of the 14 bytes, which leaves "png:012".
    QTest::newRow("short body") << Fault::ShortBody << QByteArray("image/png") << png.left(7) << QByteArray("https");
    QTest::newRow("long body") << Fault::LongBody << QByteArray("image/png") << png + QByteArray(100, '\0')
                               << QByteArray("https");
    // The body column is not used for this row; the test checks only how the page begins.
    QTest::newRow("HTML page") << Fault::HtmlPage << QByteArray("text/html; charset=utf-8") << QByteArray()
                               << QByteArray("https");
    QTest::newRow("wrong type") << Fault::WrongType << QByteArray("application/octet-stream") << png
                                << QByteArray("https");
    // Six bytes replace six, so the length stays 14 and only the start gives the fault away:
    // "GIF89a23456789".
    QTest::newRow("wrong signature") << Fault::WrongSignature << QByteArray("image/png") << "GIF89a" + png.mid(6)
                                     << QByteArray("https");
    QTest::newRow("http output url") << Fault::PlainHttpUrl << QByteArray("image/png") << png << QByteArray("http");
}

void TestServiceTest::downloadFaults()
{
    QFETCH(TestService::DownloadFault, fault);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, scheme);
    TestService service;
    QVERIFY(service.start());
    service.useTinyLikeScript(QStringLiteral("key"), PngOutput, "image/png");
    service.setDownloadFault(fault);
    Client client;
    QVERIFY(client.open(service.port()));
    client.socket.write(upload());
    QVERIFY(client.waitResponses(1));
    QCOMPARE(client.responses[0].status, 201);
    const auto record = nlohmann::json::parse(client.responses[0].body.toStdString());
    const QUrl url(QString::fromStdString(record["output"]["url"].get<std::string>()));
    QCOMPARE(url.scheme().toLatin1(), scheme);
    QCOMPARE(client.responses[0].header("Location"), url.toEncoded());
    // The record keeps stating the full 14 bytes whatever the fault, so a client could compare it
    // with what it then downloads.
    QCOMPARE(record["output"]["size"].get<qint64>(), PngOutput.size());

    // Only the path of the url is used, over the connection already open, so the row with an http
    // url gets its downloads as well.
    client.socket.write(request("GET", url.path().toLatin1()));
    // Written without waiting for the GET's answer, so the two requests are pipelined. Asking only
    // for preserve leaves image and type as they are, which lets both answers be held to the same
    // expected values.
    client.socket.write(request("POST", url.path().toLatin1(), R"({"preserve":["copyright"]})", basicAuth("key")));
    QVERIFY(client.waitResponses(3));
    for (const Response &answer : {client.responses[1], client.responses[2]}) {
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Type"), type);
        if (fault == TestService::DownloadFault::HtmlPage)
            QVERIFY2(answer.body.startsWith("<!DOCTYPE html>"), answer.body.constData());
        else
            QCOMPARE(answer.body, body);
    }
}

void TestServiceTest::limitsConcurrentShrinks_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("rejected");
    QTest::addColumn<int>("peak");

    // Five uploads come at once: with a limit of 2, two are taken and three refused, and the peak
    // stops at 2. Without a limit all five are in flight together.
    QTest::newRow("two at once") << 2 << 3 << 2;
    QTest::newRow("no limit") << 0 << 0 << 5;
}

void TestServiceTest::limitsConcurrentShrinks()
{
    QFETCH(int, limit);
    QFETCH(int, rejected);
    QFETCH(int, peak);

    TestService service;
    QVERIFY(service.start());
    // Long enough that all five are in before the first is answered.
    service.useTinyLikeScript(QStringLiteral("key"), "output", "image/png", 1500);
    service.setMaxConcurrentShrinks(limit);

    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<Client>());
        QVERIFY(clients.back()->open(service.port()));
    }
    for (const auto &client : clients)
        client->socket.write(upload());
    QList<int> statuses;
    // Which clients get the 503 depends on the order of arrival, so statuses are gathered and
    // counted, not expected of a certain client.
    for (const auto &client : clients) {
        QVERIFY(client->waitResponses(1));
        const Response &answer = client->responses.first();
        statuses.append(answer.status);
        if (answer.status == 503) {
            const auto error = nlohmann::ordered_json::parse(answer.body.toStdString(), nullptr, false);
            QVERIFY2(error.is_object() && error["error"].is_string() && error["message"].is_string(),
                     answer.body.constData());
        }
    }
    QCOMPARE(int(statuses.count(503)), rejected);
    QCOMPARE(int(statuses.count(201)), 5 - rejected);
    QCOMPARE(service.rejectedShrinks(), rejected);
    QCOMPARE(service.peakConcurrentShrinks(), peak);
    QCOMPARE(service.requests().size(), 5);
    // No start value was set, so the count begins at 0 and holds only the accepted uploads: 2 with
    // the limit, 5 without.
    QCOMPARE(service.compressionCount(), qint64(5 - rejected));

    // Once those are answered, there is room again.
    service.resetShrinkCounts();
    QCOMPARE(service.rejectedShrinks(), 0);
    QCOMPARE(service.peakConcurrentShrinks(), 0);
    // This client may have had either answer before; a 503 leaves the connection open just as a
    // 201 does, so it can upload again.
    Client &again = *clients.front();
    again.socket.write(upload());
    QVERIFY(again.waitResponses(2));
    QCOMPARE(again.responses[1].status, 201);
    QCOMPARE(service.peakConcurrentShrinks(), 1);
    QCOMPARE(service.rejectedShrinks(), 0);
}

void TestServiceTest::splitsDownloads_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("plain download") << QByteArray("GET") << QByteArray();
    QTest::newRow("options answer") << QByteArray("POST")
                                    << QByteArray(R"({"preserve":["copyright"]})");
}

void TestServiceTest::splitsDownloads()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);

    constexpr int HalfDelayMs = 1000;
    // An odd length, to fix how the halves are rounded: 501 bytes come at once and the other 500
    // after the delay.
    const QByteArray output = patternBytes(1001, 5);
    TestService service;
    QVERIFY(service.start());
    service.useTinyLikeScript(QStringLiteral("key"), output);
    service.setDownloadHalfDelayMs(HalfDelayMs);

    Client client;
    QVERIFY(client.open(service.port()));
    client.socket.write(upload());
    QVERIFY(client.waitResponses(1));
    QCOMPARE(client.responses.first().status, 201);
    // bodyBytes() measures from the first head in received, so nothing of the upload's answer may
    // be left there.
    QVERIFY(client.received.isEmpty());

    QElapsedTimer elapsed;
    elapsed.start();
    client.socket.write(request(method, "/output/1", body, basicAuth("key")));
    // Counts body bytes without taking them out. It gives -1 until the head is whole, so an answer
    // that has not begun is not mistaken for one with an empty body.
    auto bodyBytes = [&] {
        const qsizetype head = client.received.indexOf("\r\n\r\n");
        return head < 0 ? qsizetype(-1) : client.received.size() - head - 4;
    };
    // Waits for at least 501, so that a service sending everything at once also ends the wait and
    // then fails the exact comparison.
    QVERIFY(QTest::qWaitFor([&] { return bodyBytes() >= 501 || client.closed(); }, Generous));
    // The first half alone, then nothing more until the delay is over.
    QCOMPARE(bodyBytes(), qsizetype(501));

    QVERIFY(client.waitResponses(2));
    QVERIFY(elapsed.elapsed() >= HalfDelayMs);
    QCOMPARE(client.responses[1].status, 200);
    QCOMPARE(client.responses[1].body, output);
    QVERIFY(!client.closed());
}

void TestServiceTest::programServes_data()
{
    QTest::addColumn<QStringList>("arguments"); // "LOG" stands for a log file
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("uploads"); // sent at once
    QTest::addColumn<int>("rejected");
    QTest::addColumn<QByteArray>("count"); // Compression-Count of the first upload accepted
    QTest::addColumn<int>("downloadDelayMs");

    // The program always sets a start value, 0 unless told otherwise, so here even a first upload
    // reports its count, as 1.
    QTest::newRow("log") << QStringList{"LOG"} << 0 << 1 << 0 << QByteArray("1") << 0;
    QTest::newRow("no log, delayed shrink")
        << QStringList{"--no-log", "--shrink-delay-ms", "300"} << 300 << 1 << 0
        << QByteArray("1") << 0;
    QTest::newRow("count from a start value")
        << QStringList{"--no-log", "--compression-count", "41"} << 0 << 1 << 0
        << QByteArray("42") << 0;
    // Three uploads at once with room for one: one is accepted after 1500 ms, two are refused.
    QTest::newRow("one upload at a time")
        << QStringList{"--no-log", "--shrink-delay-ms", "1500", "--max-concurrent-shrinks", "1"}
        << 1500 << 3 << 2 << QByteArray("1") << 0;
    QTest::newRow("split downloads")
        << QStringList{"--no-log", "--download-half-delay-ms", "500"} << 0 << 1 << 0
        << QByteArray("1") << 500;
}

void TestServiceTest::programServes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, delayMs);
    QFETCH(int, uploads);
    QFETCH(int, rejected);
    QFETCH(QByteArray, count);
    QFETCH(int, downloadDelayMs);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("requests.jsonl"));
    // Matches capitals only, so the arguments with "log" in small letters, such as --no-log, stay
    // as they are.
    arguments.replaceInStrings(QStringLiteral("LOG"), logPath);

    // Declared after dir and so destroyed before it: when a check fails, the program is stopped
    // before its log's directory is removed.
    QProcess program;
    program.start(QStringLiteral(QUILLBY_TEST_SERVICE_MAIN), QStringList{"--key", "k"} + arguments);
    QByteArray out;
    QVERIFY(QTest::qWaitFor([&] {
        out += program.readAllStandardOutput();
        // The "ca" line is printed after the port line, so once it shows, the port is complete. A
        // program that has already ended stops the wait too.
        return out.contains("\nca ") || program.state() == QProcess::NotRunning;
    }, Generous));
    // Cuts "port " off the first line. If the program printed nothing, the number comes out as 0
    // and the next check fails.
    const quint16 port = quint16(out.split('\n').first().mid(5).toUInt());
    QVERIFY2(port > 0, out.constData());

    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < uploads; ++i) {
        clients.push_back(std::make_unique<Client>());
        QVERIFY(clients.back()->open(port));
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (const auto &client : clients)
        client->socket.write(upload("k"));
    QList<Response> answers;
    for (const auto &client : clients) {
        QVERIFY(client->waitResponses(1));
        answers.append(client->responses.first());
    }
    QVERIFY(elapsed.elapsed() >= delayMs);
    // With a limit any one of the uploads can be the accepted one, so it is looked up by its
    // status.
    const auto accepted = std::find_if(answers.cbegin(), answers.cend(),
                                       [](const Response &answer) { return answer.status == 201; });
    QVERIFY(accepted != answers.cend());
    QCOMPARE(accepted->header("Compression-Count"), count);
    QCOMPARE(int(std::count_if(answers.cbegin(), answers.cend(),
                               [](const Response &answer) { return answer.status == 503; })),
             rejected);

    Client downloader;
    QVERIFY(downloader.open(port));
    elapsed.restart();
    downloader.socket.write(request("GET", "/output/1"));
    QVERIFY(downloader.waitResponses(1));
    QVERIFY(elapsed.elapsed() >= downloadDelayMs);
    QCOMPARE(downloader.responses.first().status, 200);
    // No --output was given, so the download is the small PNG the program draws itself.
    QVERIFY(downloader.responses.first().body.startsWith("\x89PNG\r\n"));
    // The program serves until it is stopped. It flushes its log after each request, so the lines
    // are in the file even though it is killed.
    program.kill();
    QVERIFY(program.waitForFinished(Generous));

    QFile log(logPath);
    if (arguments.contains(logPath)) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is written as compact JSON, without a space after the colon, which is why the
        // plain text can be searched for.
        QVERIFY(log.readAll().contains(R"("target":"/shrink")"));
    } else {
        // With --no-log the file must not even be created.
        QVERIFY(!log.exists());
    }
}

void TestServiceTest::programRejectsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("neither log nor --no-log") << QStringList{};
    // The argument count must fit the mode: one log file without --no-log, none with it.
    QTest::newRow("log and --no-log") << QStringList{"--no-log", "LOG"};
    QTest::newRow("delay not a number") << QStringList{"--no-log", "--shrink-delay-ms", "soon"};
    QTest::newRow("negative delay") << QStringList{"--no-log", "--shrink-delay-ms", "-5"};
    QTest::newRow("limit not a number")
        << QStringList{"--no-log", "--max-concurrent-shrinks", "many"};
    QTest::newRow("negative download delay")
        << QStringList{"--no-log", "--download-half-delay-ms", "-1"};
    // Stands for a thousand in other notations, but the option is read as a plain integer and
    // turns it down.
    QTest::newRow("count not a whole number")
        << QStringList{"--no-log", "--compression-count", "1e3"};
}

void TestServiceTest::programRejectsArguments()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    arguments.replaceInStrings(QStringLiteral("LOG"), dir.filePath(QStringLiteral("log")));
    QProcess program;
    program.start(QStringLiteral(QUILLBY_TEST_SERVICE_MAIN), arguments);
    // Blocking is fine here, since the program is a process of its own and needs nothing from this
    // event loop. One that took the arguments and began to serve would run into the time limit.
    QVERIFY(program.waitForFinished(Generous));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // 2 is the program's answer to bad arguments; failing to listen gives 1, so a port problem
    // cannot pass for a refusal.
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(!program.readAllStandardOutput().startsWith("port "));
}

// Supplies main() with a core application, enough for the event loop, sockets and processes, so no
// display is needed.
QTEST_GUILESS_MAIN(TestServiceTest)
#include "tst_test_service.moc"
